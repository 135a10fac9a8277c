#pragma once

#include "FakeBackend.h"
#include "Form1Inspector.h"
#include "components/TApplication.h"
#include "components/TScreen.h"
#include "drill/Unit4.h"

#include <string>
#include <vector>

// The real TForm1 on the fake backend, driven by the raw events a window reports, and read back
// through what the window would show.
class DrillScenario {
public:
    DrillScenario();

    // Shown and activated, as at start-up: FormShow runs, then START takes the focus.
    void Open();
    void KeyDown(Word key, TShiftState shift = {});
    void KeyUp(Word key, TShiftState shift = {});
    // Down and up.
    void Press(Word key, TShiftState shift = {});
    void Type(const std::string& letters);
    void ClickStart();
    // The counter reads `tickCount`, then the timer's interval runs out.
    void Tick(std::uint32_t tickCount);
    void SwitchAwayAndBack();
    void Close();

    std::string TimeText() const { return form().Label2->Caption(); }
    std::string ProgressText() const { return form().Label4->Caption(); }
    bool StartEnabled() const { return form().Button1->Enabled(); }
    bool TimerEnabled() const { return form().Timer1->Enabled(); }
    // Enabled and backed by a running system timer.
    bool TimerTicking() const;
    bool StartFocused() const { return form().ActiveControl() == form().Button1; }
    Form1Inspector Fields() const { return Form1Inspector(form()); }

    TForm1& form() const { return *Form1; }
    FakeBackend backend;
    std::vector<Word> keysReachingDrill; // codes FormKeyDown was called with
    int startClicks = 0; // times Button1Click was called

private:
    TScreen screen_;
    TApplication application_{backend};
};
