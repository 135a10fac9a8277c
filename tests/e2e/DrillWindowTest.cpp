// Both programs under X: the acceptance scenario (tests/scenario/whole-run.md) taken as a person
// takes it, keys and clicks through XTest, and judged by the screen: the progress line by its
// pixels, the time by its picture, the beep by the server's bell. Under Wine a screen reader's
// probe hears the announcements and reads the labels too; on Linux, Orca hears them
// (tests/orca/run). START's focus shows in what the keys after it do.
#include "DrillWindow.h"
#include "WineScreenReader.h"
#include "scenario/Scenario.h"

#include <X11/keysym.h>

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

class AcceptanceScenario : public DrillWindow {
protected:
    void Take(const ScenarioStep& step)
    {
        switch (step.action) {
        case ScenarioStep::Action::Open:
            designedTime = TimeText();
            if (TargetIsWindows()) {
                ASSERT_NO_FATAL_FAILURE(StartScreenReader());
            }
            return;
        case ScenarioStep::Action::Keys:
            for (const std::string& key : step.keys)
                x.Type(key);
            return;
        case ScenarioStep::Action::ClickStart: {
            const XSession::Rect area = ClientArea();
            return x.Click(area.x + Px(128 + 75 / 2), area.y + Px(32 + 25 / 2));
        }
        case ScenarioStep::Action::FocusAway:
            if (!other) {
                other = x.OpenWindow("another program");
                ASSERT_TRUE(x.WaitForWindow("another program", 5s)) << "the other window was not managed";
            }
            x.Activate(other);
            ASSERT_TRUE(x.WaitForFocus(other, 5s)) << "the other window never got the focus";
            return;
        case ScenarioStep::Action::FocusBack:
            x.Activate(window);
            ASSERT_TRUE(x.WaitForFocus(window, 5s)) << "the focus never came back";
            return;
        }
    }

    // The band, cell for cell where it holds the alphabet's first letters; a band that must stay
    // as it was is watched for as long as a change takes to show.
    ::testing::AssertionResult ProgressIs(const std::string& expected, const std::string& before)
    {
        const int letters = static_cast<int>(expected.size());
        if (expected == before) {
            const ::testing::AssertionResult stayed = BandStays(std::max(letters, 1) * kCell);
            if (!stayed)
                return stayed;
        }
        if (std::string(kAlphabet).starts_with(expected))
            return BandShows(letters);
        return BandBecomes(letters * kCell);
    }

    ::testing::AssertionResult TimeIs(const std::string& expected)
    {
        const auto shown = TimeText();
        if (shown.empty())
            return Wrong("time") << "no picture of the window; the program " << WaitForExit(pid, 0ms);
        const auto changes = [&](std::chrono::milliseconds within) {
            return XSession::PollUntil(within, [&] { return TimeText() != shown; });
        };
        if (expected == "00.00") {
            if (shown != designedTime)
                return Wrong("time") << "the time is not the designed 00.00";
            if (changes(kChangeShows))
                return Wrong("time") << "the designed time did not stay";
        } else if (expected == "runs") {
            // A tick every 100 ms or so: two within two seconds, however loaded the machine.
            const auto first = changes(2s) ? TimeText() : shown;
            if (first == shown || !XSession::PollUntil(2s, [&] { return TimeText() != first; }))
                return Wrong("time") << "the clock does not run";
        } else if (expected == "stops") {
            if (shown == designedTime)
                return Wrong("time") << "the time is still 00.00";
            if (changes(kChangeShows))
                return Wrong("time") << "the clock did not stop";
        } else {
            return ::testing::AssertionFailure() << "no time \"" << expected << "\"";
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult Wrong(const std::string& what)
    {
        Save("wrong-" + what);
        return ::testing::AssertionFailure();
    }

    void StartScreenReader()
    {
        reader = std::make_unique<WineScreenReader>(announcedBy);
        ASSERT_TRUE(reader->Start()) << "the probe never got ready: " << reader->Text();
        // START is the button's own window, whose role Windows gives (Wine's is a plain client
        // area). Each label as static text (ROLE_SYSTEM_STATICTEXT, 41) named by its caption.
        const std::vector<std::pair<std::string, std::string>> designed = {
            {"child 41", "準備が出来たら、下のボタンを押してね！"},
            {"child 41", "00.00"},
            {"child 41", kAlphabet},
            {"child 41", kAlphabet},
            {"child 41", "掛かった時間："},
            {"child 41", "秒"},
            {"window", "START"},
        };
        const ProbeLog log = reader->Log();
        ASSERT_FALSE(log.trees.empty());
        std::vector<std::pair<std::string, std::string>> seen;
        for (const auto& child : log.trees.front())
            seen.emplace_back(child.kind == "window" ? child.kind : child.kind + " " + std::to_string(child.role),
                              child.name);
        EXPECT_EQ(seen, designed) << "before START";
    }

    // What the probe heard since the last step is what the step says, and its listing after the
    // last announcement shows the step's progress and, in the announcement, the time the label
    // holds.
    void CheckHeard(const ScenarioStep& step)
    {
        const std::size_t count = heard + step.said.size();
        ASSERT_TRUE(reader->Handled(count)) << reader->Text();
        const ProbeLog log = reader->Log();
        const ProbeLog::Events& announced = log.By(announcedBy);
        ASSERT_EQ(announced.names.size(), count) << reader->Text();
        if (step.said.empty())
            return;
        const auto& listing = log.trees.at(announced.treeAfter.at(count - 1));
        EXPECT_EQ(listing[3].name, step.progress) << "the progress label";
        std::vector<std::string> expected;
        for (const std::string& said : step.said)
            expected.push_back(WithTime(said, listing[1].name));
        EXPECT_EQ(std::vector<std::string>(announced.names.begin() + static_cast<long>(heard), announced.names.end()),
                  expected);
        heard = count;
    }

    void TakeEveryStep()
    {
        const std::vector<ScenarioStep> steps = ReadScenario(HORUNEMA_SCENARIO);
        ASSERT_FALSE(steps.empty());
        std::string before;
        for (const ScenarioStep& step : steps) {
            SCOPED_TRACE(step.row);
            ASSERT_NO_FATAL_FAILURE(Take(step));
            ASSERT_TRUE(ProgressIs(step.progress, before)) << "the program " << WaitForExit(pid, 0ms);
            if (!step.time.empty()) {
                EXPECT_TRUE(TimeIs(step.time));
            }
            EXPECT_EQ(x.TakeBells(), step.beeps) << "beeps";
            if (reader) {
                ASSERT_NO_FATAL_FAILURE(CheckHeard(step));
            }
            before = step.progress;
        }
        Save("scenario-done");
        if (reader) {
            Stop();
            EXPECT_TRUE(reader->EndedCleanly()) << "the probe did not end with the window";
            const ProbeLog log = reader->Log();
            const ProbeLog::Events& unheard = announcedBy == AnnouncedBy::LiveRegion ? log.named : log.live;
            EXPECT_EQ(unheard.names, std::vector<std::string>{})
                << "an announcement said twice, or where its readers hear nothing";
        }
    }

    std::vector<std::uint32_t> designedTime;
    Window other = 0;
    AnnouncedBy announcedBy = AnnouncedBy::LiveRegion;
    std::unique_ptr<WineScreenReader> reader;
    std::size_t heard = 0;
};

TEST_F(AcceptanceScenario, EveryStepShowsWhatItMust)
{
    TakeEveryStep();
}

// Windows 7 has no live regions: its readers hear each announcement as the new name of its slot.
class AcceptanceScenarioOnWindows7 : public AcceptanceScenario {
protected:
    void SetUp() override
    {
        if (!TargetIsWindows())
            GTEST_SKIP() << "the Windows build's concern";
        announcedBy = AnnouncedBy::NameChange;
        Start({{"HORUNEMA_WINDOWS_VERSION", "win7"}});
    }
};

TEST_F(AcceptanceScenarioOnWindows7, EveryStepShowsWhatItMust)
{
    TakeEveryStep();
}

TEST_F(DrillWindow, AltF4DuringARunEndsTheProgramWithZero)
{
    x.Tap(XK_Return);
    ASSERT_TRUE(BandBecomes(kCell));
    x.Tap(XK_a);
    ASSERT_TRUE(BandShows(1));
    x.Tap(XK_F4, {XK_Alt_L});
    EXPECT_EQ(WaitForExit(pid, 5s), Exited(0));
    pid = -1;
}

} // namespace
