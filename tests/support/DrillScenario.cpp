/*
 * Plays window events into the real form through its Handle methods, so the form's own routing
 * decides what reaches the drill. The constructor wraps the form's key and click handlers to
 * record each call before passing it on. Time moves only when a test sets the backend's counter.
 */
#include "DrillScenario.h"

#include <algorithm>

DrillScenario::DrillScenario()
{
    application_.CreateForm(Form1);
    // Captures this, so the scenario has to stay at one address while the form can call it.
    form().OnKeyDown = [this](TObject& sender, Word& key, TShiftState shift) {
        keysReachingDrill.push_back(key);
        form().FormKeyDown(sender, key, shift);
    };
    form().Button1->OnClick = [this](TObject& sender) {
        ++startClicks;
        form().Button1Click(sender);
    };
}

void DrillScenario::Open()
{
    form().Show();
    form().HandleActivate();
}

void DrillScenario::KeyDown(Word key, TShiftState shift)
{
    form().HandleKeyDown(key, shift);
}

void DrillScenario::KeyUp(Word key, TShiftState shift)
{
    form().HandleKeyUp(key, shift);
}

void DrillScenario::Press(Word key, TShiftState shift)
{
    KeyDown(key, shift);
    KeyUp(key, shift);
}

void DrillScenario::Type(const std::string& letters)
{
    for (const char letter : letters)
        Press(static_cast<Word>(letter));
}

void DrillScenario::ClickStart()
{
    form().HandleMouseClick(*form().Button1);
}

void DrillScenario::Tick(std::uint32_t tickCount)
{
    // Set first, so that a handler run by the expiry reads the new count.
    backend.tickCount = tickCount;
    backend.ExpireTimers();
}

void DrillScenario::SwitchAwayAndBack()
{
    // Deactivation changes nothing the form keeps; coming back is an activation.
    form().HandleActivate();
}

void DrillScenario::Close()
{
    form().HandleCloseRequest();
}

bool DrillScenario::TimerTicking() const
{
    const auto& timers = backend.Timers();
    // Being enabled is not enough: the backend may have refused the start, which leaves running
    // false.
    return TimerEnabled() && std::any_of(timers.begin(), timers.end(), [](auto* t) { return t->running; });
}
