/*
 * Checks who gets a key press, the drill, the START button or neither, and where the focus is
 * afterwards. For each row of kRows, Enter plays a new DrillScenario into a situation, then
 * KeyRouting presses one key and compares what the scenario recorded. The Form1Focus tests cover
 * what one key press cannot show: activation, mouse clicks, and a key that goes down and up under
 * different focus.
 */
#include "support/DrillScenario.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

// A finished run leaves the focus on the window. Tab or a new activation moves it to START, hence
// the separate finished situations; during a run START is disabled and a switch leaves it without
// the focus.
enum class Situation { BeforeFirstStart, Running, RunningAfterSwitch, Finished, FinishedAfterTab, FinishedAfterSwitch };

// Plays the stages in order and returns once the situation is reached. It opens the window itself,
// so it needs a scenario that has not been opened.
void Enter(DrillScenario& s, Situation situation)
{
    s.Open();
    if (situation == Situation::BeforeFirstStart)
        return;
    // START has the focus after Open, so Enter clicks it and the run begins.
    s.Press(vk::Return);
    if (situation == Situation::RunningAfterSwitch)
        s.SwitchAwayAndBack();
    if (situation == Situation::Running || situation == Situation::RunningAfterSwitch)
        return;
    s.Type("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (situation == Situation::FinishedAfterTab)
        s.Press(vk::Tab);
    if (situation == Situation::FinishedAfterSwitch)
        s.SwitchAwayAndBack();
}

constexpr Word kEscape = 27;
constexpr Word kNextAfterZ = 91; // what a finished run expects next

struct Row {
    const char* name;
    Situation situation;
    Word key;
    TShiftState shift;
    // False together with clicksStart when the key is swallowed, as Tab is during a run.
    bool reachesDrill;
    bool clicksStart;
    // False wherever clicksStart is true, since a click starts a run and START disables itself.
    bool startFocusedAfter;
};

// With START focused, Enter and Space click it and nothing gets to the drill. With the focus on
// the window after a run, plain Enter still clicks START and Tab with or without Shift moves the
// focus, but Shift+Enter, Ctrl+Tab and Space go to the drill.
const Row kRows[] = {
    {"BeforeStart_Letter", Situation::BeforeFirstStart, 'A', {}, false, false, true},
    {"BeforeStart_Enter", Situation::BeforeFirstStart, vk::Return, {}, false, true, false},
    {"BeforeStart_Tab", Situation::BeforeFirstStart, vk::Tab, {}, false, false, true},
    {"BeforeStart_Space", Situation::BeforeFirstStart, vk::Space, {}, false, true, false},
    {"BeforeStart_Arrow", Situation::BeforeFirstStart, vk::Left, {}, false, false, true},
    {"BeforeStart_Escape", Situation::BeforeFirstStart, kEscape, {}, false, false, true},

    {"Running_Letter", Situation::Running, 'A', {}, true, false, false},
    {"Running_AltLetter", Situation::Running, 'A', {ssAlt}, true, false, false},
    {"Running_Enter", Situation::Running, vk::Return, {}, true, false, false},
    {"Running_Tab", Situation::Running, vk::Tab, {}, false, false, false},
    {"Running_ShiftTab", Situation::Running, vk::Tab, {ssShift}, false, false, false},
    {"Running_Space", Situation::Running, vk::Space, {}, true, false, false},
    {"Running_Arrow", Situation::Running, vk::Down, {}, true, false, false},
    {"Running_Escape", Situation::Running, kEscape, {}, true, false, false},
    {"RunningAfterSwitch_Letter", Situation::RunningAfterSwitch, 'A', {}, true, false, false},

    {"Finished_NextCode", Situation::Finished, kNextAfterZ, {}, true, false, false},
    {"Finished_Enter", Situation::Finished, vk::Return, {}, false, true, false},
    {"Finished_ShiftEnter", Situation::Finished, vk::Return, {ssShift}, true, false, false},
    {"Finished_Tab", Situation::Finished, vk::Tab, {}, false, false, true},
    {"Finished_ShiftTab", Situation::Finished, vk::Tab, {ssShift}, false, false, true},
    {"Finished_CtrlTab", Situation::Finished, vk::Tab, {ssCtrl}, true, false, false},
    {"Finished_Space", Situation::Finished, vk::Space, {}, true, false, false},
    {"Finished_Arrow", Situation::Finished, vk::Right, {}, true, false, false},

    {"FinishedAfterTab_NextCode", Situation::FinishedAfterTab, kNextAfterZ, {}, false, false, true},
    {"FinishedAfterTab_Enter", Situation::FinishedAfterTab, vk::Return, {}, false, true, false},
    {"FinishedAfterTab_Tab", Situation::FinishedAfterTab, vk::Tab, {}, false, false, true},
    {"FinishedAfterTab_Space", Situation::FinishedAfterTab, vk::Space, {}, false, true, false},
    {"FinishedAfterTab_Arrow", Situation::FinishedAfterTab, vk::Up, {}, false, false, true},
    {"FinishedAfterSwitch_NextCode", Situation::FinishedAfterSwitch, kNextAfterZ, {}, false, false, true},
    {"FinishedAfterSwitch_Enter", Situation::FinishedAfterSwitch, vk::Return, {}, false, true, false},
    {"FinishedAfterSwitch_Space", Situation::FinishedAfterSwitch, vk::Space, {}, false, true, false},
};

// By name: the rows hold padding that a byte dump would read.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class KeyRouting : public testing::TestWithParam<Row> {};

TEST_P(KeyRouting, FollowsTheFocusAndDialogKeyRules)
{
    const Row& row = GetParam();
    DrillScenario s;
    Enter(s, row.situation);
    // Enter's own keys were recorded too: a finished run leaves 26 letters and one click behind,
    // which would drown the one press under test.
    s.keysReachingDrill.clear();
    s.startClicks = 0;

    s.Press(row.key, row.shift);

    // Comparing whole lists also catches a key delivered twice.
    EXPECT_EQ(s.keysReachingDrill, row.reachesDrill ? std::vector<Word>{row.key} : std::vector<Word>{});
    EXPECT_EQ(s.startClicks, row.clicksStart ? 1 : 0);
    EXPECT_EQ(s.StartFocused(), row.startFocusedAfter);
}

INSTANTIATE_TEST_SUITE_P(Form1, KeyRouting, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

TEST(Form1Focus, StartHoldsTheFocusOnceTheWindowIsActive)
{
    DrillScenario s;
    s.Open();
    EXPECT_TRUE(s.StartFocused());
    EXPECT_GE(s.backend.LastWindow()->focusChanges, 1);
}

TEST(Form1Focus, DuringARunTheWindowIsGivenTheFocusBackOnEachActivation)
{
    DrillScenario s;
    Enter(s, Situation::Running);
    // Entering the situation has already moved the focus, so only the difference counts.
    const int before = s.backend.LastWindow()->focusChanges;
    s.SwitchAwayAndBack();
    EXPECT_EQ(s.backend.LastWindow()->focusChanges, before + 1);
    EXPECT_FALSE(s.StartFocused());
}

TEST(Form1Focus, AMouseClickOnStartFocusesAndClicksIt)
{
    DrillScenario s;
    Enter(s, Situation::Finished);
    s.startClicks = 0;
    s.ClickStart();
    EXPECT_EQ(s.startClicks, 1);
    EXPECT_TRUE(s.Fields().Running());
    EXPECT_FALSE(s.StartFocused()); // START disabled itself, and the focus went to the window
}

TEST(Form1Focus, SpaceClicksOnlyWhenItWentDownOnTheButton)
{
    DrillScenario s;
    Enter(s, Situation::Finished);
    s.startClicks = 0;
    s.KeyDown(vk::Space); // on the window: a wrong key for the drill
    // Moves the focus to START while Space is still held, so the release reaches a button that
    // never saw the key go down.
    s.Press(vk::Tab);
    s.KeyUp(vk::Space);
    EXPECT_EQ(s.startClicks, 0);
    // Down and up both fall on the button now, which makes it one click.
    s.Press(vk::Space);
    EXPECT_EQ(s.startClicks, 1);
}

} // namespace
