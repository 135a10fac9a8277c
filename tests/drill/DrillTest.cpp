/*
 * Plays typing runs through the drill's form and checks what the window shows together with the
 * form's own fields. A table pairs steps with the state they leave, and one parameterized test
 * plays each row on a fresh scenario. The separate tests cover what such a final state does not
 * express: beeps, interval restarts, the sampled start tick and native timers that cannot be had.
 * The tests set the tick counter themselves, so an elapsed time is an exact difference between a
 * tick and the start.
 */
#include "support/DrillScenario.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

namespace {

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// `ticking` covers both the timer's property and the native timer, which agree in every row.
// `running` is the run's own flag and may differ: closing during a run stops the clock but leaves
// the run going.
struct Shown {
    std::string time;
    std::string progress;
    bool startEnabled;
    bool ticking;
    bool running;
    int typed;
};

struct Case {
    const char* name;
    std::function<void(DrillScenario&)> steps;
    Shown expected;
};

// The counter is set before Enter is pressed because the start samples it. It is unsigned so that
// a case can begin near a limit: from 0xFFFFFF06, 250 ms before the wrap, a tick at 1000 is 1250
// ms later and shows 1.25.
void StartRun(DrillScenario& s, std::uint32_t tickCount = 1000)
{
    s.Open();
    s.backend.tickCount = tickCount;
    s.Press(vk::Return);
}

// The tick at 5321 comes 4321 ms after the start at 1000, hence the 4.32 in the rows that use
// this. The last letter then ends the run without another tick.
void FinishRun(DrillScenario& s)
{
    StartRun(s);
    s.Tick(5321);
    s.Type(kAlphabet);
}

// clang-format off
const Case kCases[] = {
    {"LettersBeforeTheFirstStartGoToTheButton", [](DrillScenario& s) { s.Open(); s.Type("ABC"); },
     {"00.00", kAlphabet, true, false, false, 0}},
    {"StartClearsTheBandAndStartsTheClock", [](DrillScenario& s) { StartRun(s); },
     {"00.00", "", false, true, true, 0}},
    {"EachCorrectLetterIsAppended", [](DrillScenario& s) { StartRun(s); s.Type("ABC"); },
     {"00.00", "ABC", false, true, true, 3}},
    {"WrongKeysChangeNothing",
     [](DrillScenario& s) {
         // After AB only C, code 67, would count. None of the keys below has that code.
         StartRun(s);
         s.Type("AB");
         for (const Word key : {Word{'A'}, Word{'D'}, Word{'Z'}, vk::Return, Word{27}, vk::Space, vk::Left, vk::Up,
                                vk::Right, vk::Down, vk::Tab, Word{97}, Word{0}, Word{0xFFFF}})
             s.Press(key);
     },
     {"00.00", "AB", false, true, true, 2}},
    {"AHeldKeyCountsOnce",
     [](DrillScenario& s) {
         StartRun(s);
         // Key-downs without a key-up between them, as a held key sends them. The first A counts;
         // after it the run waits for B, so the other four are wrong keys.
         for (int repeat = 0; repeat < 5; ++repeat)
             s.KeyDown('A');
         s.KeyUp('A');
     },
     {"00.00", "A", false, true, true, 1}},
    {"ShiftAndAltDoNotMatter",
     [](DrillScenario& s) {
         StartRun(s);
         s.Press('A', {ssShift});
         s.Press('B', {ssAlt});
         s.Press('C', {ssCtrl, ssShift});
     },
     {"00.00", "ABC", false, true, true, 3}},
    {"TicksShowTheElapsedSeconds", [](DrillScenario& s) { StartRun(s, 1000); s.Tick(1105); s.Tick(3675); },
     {"  2.67", "", false, true, true, 0}},
    {"TheLastLetterStopsTheClockAtTheLastTick", [](DrillScenario& s) { FinishRun(s); },
     {"  4.32", kAlphabet, true, false, false, 26}},
    {"ARunFinishedBeforeTheFirstTickKeeps0000", [](DrillScenario& s) { StartRun(s); s.Type(kAlphabet); },
     {"00.00", kAlphabet, true, false, false, 26}},
    {"TicksAfterTheFinishChangeNothing", [](DrillScenario& s) { FinishRun(s); s.Tick(9000); },
     {"  4.32", kAlphabet, true, false, false, 26}},
    {"EnterAfterAFinishStartsAFreshRun", [](DrillScenario& s) { FinishRun(s); s.Press(vk::Return); },
     {"00.00", "", false, true, true, 0}},
    {"KeysAfterAFinishWalkOnUpTheCodeTable",
     [](DrillScenario& s) {
         // Z has code 90, so the next keys to match are 91, 92 and 93. They raise the count from
         // 26 to 29 although the run is over.
         FinishRun(s);
         s.Press(91);
         s.Press(92);
         s.Press(93);
     },
     {"  4.32", kAlphabet + "[\\]", true, false, false, 29}},
    {"TabAfterAFinishSendsLettersToTheButton",
     [](DrillScenario& s) {
         FinishRun(s);
         s.Press(vk::Tab);
         s.Press(91);
     },
     {"  4.32", kAlphabet, true, false, false, 26}},
    {"TicksAcrossTwoToThe31", [](DrillScenario& s) { StartRun(s, 0x7FFF'FE0Cu); s.Tick(0x8000'02DEu); },
     {"  1.23", "", false, true, true, 0}},
    {"TicksAcrossTheCounterWrap", [](DrillScenario& s) { StartRun(s, 0xFFFF'FF06u); s.Tick(1000); },
     {"  1.25", "", false, true, true, 0}},
    {"CloseDuringARunStopsTheClockOnly", [](DrillScenario& s) { StartRun(s); s.Tick(1500); s.Type("AB"); s.Close(); },
     {"  0.50", "AB", false, false, true, 2}},
};
// clang-format on

// By name: the rows hold padding that a byte dump would read.
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

class DrillRun : public testing::TestWithParam<Case> {};

TEST_P(DrillRun, ShowsWhatTheStepsLeave)
{
    DrillScenario s;
    GetParam().steps(s);
    const Shown& expected = GetParam().expected;
    EXPECT_EQ(s.TimeText(), expected.time);
    EXPECT_EQ(s.ProgressText(), expected.progress);
    EXPECT_EQ(s.StartEnabled(), expected.startEnabled);
    EXPECT_EQ(s.TimerTicking(), expected.ticking);
    // Held to the same value as the line above. A timer that is enabled but not ticking appears
    // only in the separate tests without a native timer.
    EXPECT_EQ(s.TimerEnabled(), expected.ticking);
    EXPECT_EQ(s.Fields().Running(), expected.running);
    EXPECT_EQ(s.Fields().TypedCount(), expected.typed);
    EXPECT_TRUE(s.backend.errors.empty());
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so a new
// row must be named that way.
INSTANTIATE_TEST_SUITE_P(Drill, DrillRun, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(Drill, StartBeepsOnceSamplesTheCounterAndRunsAHundredMillisecondTimer)
{
    DrillScenario s;
    StartRun(s, 0xDEAD'BEEFu);
    EXPECT_EQ(s.backend.beeps, std::vector<std::uint32_t>{0x0000FFFF});
    // The cast compares the 32 bits as unsigned, since this start value lies above INT32_MAX.
    EXPECT_EQ(static_cast<std::uint32_t>(s.Fields().StartTick()), 0xDEAD'BEEFu);
    ASSERT_EQ(s.backend.Timers().size(), 1u);
    EXPECT_EQ(s.backend.Timers()[0]->interval, 100u);
    EXPECT_FALSE(s.StartFocused());
}

TEST(Drill, EachTickRestartsTheIntervalAndKeepsItsFields)
{
    DrillScenario s;
    StartRun(s, 1000);
    s.Tick(3675);
    EXPECT_EQ(s.backend.Timers()[0]->starts, 2); // the next tick comes a full interval after this one
    EXPECT_EQ(s.Fields().NowTick(), 3675);
    // Compared exactly: the field must be the double nearest to 2.675. That double lies slightly
    // below 2.675, which is why the text below ends in 67 and not 68.
    EXPECT_EQ(s.Fields().ElapsedSeconds(), 2.675);
    EXPECT_EQ(s.Fields().ElapsedText(), "  2.67");
}

TEST(Drill, StartDuringARunChangesNothing)
{
    DrillScenario s;
    StartRun(s, 1000);
    s.Type("AB");
    // Moved on so that a second start would show in the start tick.
    s.backend.tickCount = 2000;
    s.form().Button1Click(s.form()); // the handler itself, as if a click got through
    s.ClickStart(); // disabled: takes no click
    // The one click is the Enter in StartRun; the direct handler call does not count as a click.
    EXPECT_EQ(s.startClicks, 1);
    EXPECT_EQ(s.backend.beeps.size(), 1u);
    EXPECT_EQ(s.Fields().StartTick(), 1000);
    EXPECT_EQ(s.ProgressText(), "AB");
}

TEST(Drill, ARestartTakesANewStartTick)
{
    DrillScenario s;
    FinishRun(s);
    s.backend.tickCount = 90'000;
    s.Press(vk::Return);
    s.Tick(90'250);
    EXPECT_EQ(s.Fields().StartTick(), 90'000);
    EXPECT_EQ(s.TimeText(), "  0.25");
    EXPECT_EQ(s.backend.beeps.size(), 2u);
}

TEST(Drill, NoTimerAtStartLeavesTheRunGoingWithoutAClock)
{
    DrillScenario s;
    s.backend.timersAvailable = false;
    StartRun(s);
    ASSERT_EQ(s.backend.errors.size(), 1u);
    EXPECT_EQ(s.backend.errors[0].title, "horunema");
    EXPECT_EQ(s.backend.errors[0].text, "タイマーを取得できません.");
    EXPECT_TRUE(s.Fields().Running());
    EXPECT_FALSE(s.StartEnabled());
    // The timer failed after the run had begun, so the property stays true with no native timer
    // behind it, and the letters typed below can still finish the run.
    EXPECT_TRUE(s.TimerEnabled());
    EXPECT_FALSE(s.TimerTicking());
    EXPECT_EQ(s.TimeText(), "00.00");
    EXPECT_EQ(s.ProgressText(), "");

    s.Type(kAlphabet);
    EXPECT_TRUE(s.StartEnabled());
    EXPECT_FALSE(s.TimerEnabled());

    s.backend.timersAvailable = true;
    s.Press(vk::Return);
    EXPECT_TRUE(s.TimerTicking());
    EXPECT_EQ(s.backend.errors.size(), 1u);
}

TEST(Drill, NoTimerAtATickFreezesTheTimeJustWritten)
{
    DrillScenario s;
    StartRun(s, 1000);
    // Withdrawn only after the start, so that what fails is the restart of the interval during the
    // tick. The time is written before that: 2500 - 1000 gives 1.50.
    s.backend.timersAvailable = false;
    s.Tick(2500);
    ASSERT_EQ(s.backend.errors.size(), 1u);
    EXPECT_EQ(s.backend.errors[0].text, "タイマーを取得できません.");
    // With no timer running, this only moves the counter to 3500. The next start samples that
    // value, so the tick at 4000 shows 0.50.
    s.Tick(3500);
    EXPECT_EQ(s.TimeText(), "  1.50");
    EXPECT_FALSE(s.TimerTicking());

    s.Type(kAlphabet);
    EXPECT_TRUE(s.StartEnabled());
    s.backend.timersAvailable = true;
    s.Press(vk::Return);
    s.Tick(4000);
    EXPECT_EQ(s.TimeText(), "  0.50");
}

TEST(Drill, CloseEndsTheProgramAndLeavesTheState)
{
    DrillScenario s;
    StartRun(s, 1000);
    s.Type("ABC");
    s.Close();
    EXPECT_EQ(s.backend.quitRequests, 1);
    EXPECT_EQ(s.Fields().TypedCount(), 3);
    EXPECT_TRUE(s.Fields().Running());
}

} // namespace
