// The acceptance scenario on the drill itself, without a display: the fake backend's tick counter
// and timers stand in for the clock, its beeps and announcements for what is heard. So the
// scenario's own rows are known right before any desktop runs them.
#include "scenario/Scenario.h"
#include "support/DrillScenario.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// Virtual-key codes by the scenario's key names; a letter is its capital's code.
// clang-format off
const std::map<std::string, Word> kKeys = {
    {"Return", vk::Return}, {"Tab", vk::Tab}, {"space", vk::Space}, {"Left", vk::Left},
    {"Escape", 27}, {"F5", 116}, {"Super_L", 91}, {"Super_R", 92},
};
// clang-format on

void Press(DrillScenario& drill, const std::string& chord)
{
    const bool shifted = chord.starts_with("Shift+");
    const std::string name = shifted ? chord.substr(6) : chord;
    const TShiftState shift = shifted ? TShiftState{ssShift} : TShiftState{};
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return drill.Press(static_cast<Word>(name[0] - 'a' + 'A'), shift);
    const auto key = kKeys.find(name);
    ASSERT_NE(key, kKeys.end()) << "no key " << name;
    drill.Press(key->second, shift);
}

class WholeRunScenario : public testing::Test {
protected:
    void Take(const ScenarioStep& step)
    {
        switch (step.action) {
        case ScenarioStep::Action::Open:
            return drill.Open();
        case ScenarioStep::Action::Keys:
            for (const std::string& key : step.keys)
                Press(drill, key);
            return;
        case ScenarioStep::Action::ClickStart:
            return drill.ClickStart();
        case ScenarioStep::Action::FocusAway:
            return; // a deactivation changes nothing the form keeps
        case ScenarioStep::Action::FocusBack:
            return drill.SwitchAwayAndBack();
        }
    }

    // The clock is this test's: `runs` is a tick that changes the text, `stops` no timer left.
    void CheckTime(const std::string& expected)
    {
        if (expected == "00.00") {
            EXPECT_EQ(drill.TimeText(), "00.00");
            EXPECT_FALSE(drill.TimerTicking());
        } else if (expected == "runs") {
            const std::string before = drill.TimeText();
            tick += 100;
            drill.Tick(tick);
            EXPECT_NE(drill.TimeText(), before);
        } else if (expected == "stops") {
            EXPECT_FALSE(drill.TimerTicking());
            EXPECT_TRUE(std::regex_match(drill.TimeText(), std::regex(" *[0-9]+\\.[0-9]{2}"))) << drill.TimeText();
            EXPECT_NE(drill.TimeText(), "00.00");
        } else {
            ADD_FAILURE() << "no time \"" << expected << "\"";
        }
    }

    void CheckStart(const std::string& expected)
    {
        const std::string seen = !drill.StartEnabled() ? "disabled" : drill.StartFocused() ? "focused" : "enabled";
        EXPECT_EQ(seen, expected);
    }

    DrillScenario drill;
    std::uint32_t tick = 1000;
};

TEST_F(WholeRunScenario, EveryRowHoldsOnTheDrill)
{
    const std::vector<ScenarioStep> steps = ReadScenario(HORUNEMA_SCENARIO);
    ASSERT_FALSE(steps.empty());
    drill.backend.tickCount = tick;
    std::size_t beeps = 0, said = 0;
    for (const ScenarioStep& step : steps) {
        SCOPED_TRACE(step.row);
        ASSERT_NO_FATAL_FAILURE(Take(step));
        EXPECT_EQ(drill.ProgressText(), step.progress);
        if (!step.time.empty())
            CheckTime(step.time);
        if (!step.start.empty())
            CheckStart(step.start);
        EXPECT_EQ(drill.backend.beeps.size() - beeps, static_cast<std::size_t>(step.beeps));
        beeps = drill.backend.beeps.size();
        const std::vector<std::string>& announced = drill.backend.LastWindow()->announced;
        std::vector<std::string> expected;
        for (const std::string& announcement : step.said)
            expected.push_back(WithTime(announcement, drill.TimeText()));
        EXPECT_EQ(std::vector<std::string>(announced.begin() + static_cast<long>(said), announced.end()), expected);
        said = announced.size();
    }
}

} // namespace
