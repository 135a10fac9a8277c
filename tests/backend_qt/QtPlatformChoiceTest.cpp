#include "backends/qt/QtPlatformChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Row {
    const char* name;
    std::vector<const char*> options; // after the program's name
    std::map<std::string, std::string> environment;
    // Compared as whole strings with the display asked for: ":1" answering does not help ":2".
    std::set<std::string> answering; // the X displays that answer
    // In order: platform, display, displayReachable. The last can be false only for xcb here. With
    // "-platform offscreen -display :2" and nothing answering, the display is still recorded as
    // ":2", yet displayReachable is true.
    QtPlatformChoice expected;
};

// clang-format off
const Row kRows[] = {
    {"XWhereItAnswers", {}, {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {":1"}, {"xcb", ":1", true}},
    {"WaylandWithoutX", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, {"wayland", "", true}},
    {"NothingAnswers", {}, {{"DISPLAY", ":1"}}, {}, {"xcb", ":1", false}},
    {"TheEnvironmentsChoice", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, {}, {"offscreen", "", true}},
    {"TheEnvironmentsXThatDoesNotAnswer", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, {}, {"xcb", ":1", false}},
    {"OffscreenWithoutX", {"-platform", "offscreen"}, {}, {}, {"offscreen", "", true}},
    {"WaylandByTheDoubleDashOption", {"--platform", "wayland"}, {{"DISPLAY", ":1"}}, {":1"}, {"wayland", ":1", true}},
    {"TheOptionOverTheEnvironment", {"-platform", "offscreen"}, {{"QT_QPA_PLATFORM", "xcb"}}, {}, {"offscreen", "", true}},
    {"TheLastOptionCounts", {"-platform", "xcb", "-platform", "offscreen"}, {}, {}, {"offscreen", "", true}},
    {"XAskedForByOption", {"-platform", "xcb"}, {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {}, {"xcb", ":1", false}},
    {"AnOptionWithoutItsValue", {"-platform"}, {{"QT_QPA_PLATFORM", "offscreen"}}, {}, {"offscreen", "", true}},
    {"TheDisplayOptionOverDisplay", {"-display", ":2"}, {{"DISPLAY", ":1"}}, {":2"}, {"xcb", ":2", true}},
    {"TheDisplayOptionWithoutDisplay", {"--display", ":2"}, {}, {":2"}, {"xcb", ":2", true}},
    {"ANamedDisplayIsX", {"-display", ":2"}, {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {":1"}, {"xcb", ":2", false}},
    {"TheDisplayOfAnotherPlatform", {"-platform", "offscreen", "-display", ":2"}, {}, {}, {"offscreen", ":2", true}},
    {"XThenWaylandWhereXDoesNotAnswer", {}, {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"DISPLAY", ":1"}}, {}, {"xcb;wayland", ":1", true}},
    {"XWithArgumentsThenAnother", {"-platform", "xcb:nodpi;offscreen"}, {}, {}, {"xcb:nodpi;offscreen", "", true}},
    {"AListOfXAlone", {}, {{"QT_QPA_PLATFORM", ";xcb:nodpi;xcb"}, {"DISPLAY", ":1"}}, {}, {";xcb:nodpi;xcb", ":1", false}},
    {"ANameAfterAColon", {}, {{"QT_QPA_PLATFORM", ":offscreen;xcb"}, {"DISPLAY", ":1"}}, {}, {":offscreen;xcb", ":1", true}},
    {"XInCapitals", {"-platform", "XCB"}, {}, {}, {"XCB", "", false}},
    {"AListOfNothing", {}, {{"QT_QPA_PLATFORM", ";"}}, {}, {";", "", true}},
    {"ArgumentsThatAreNotQtsOwn", {"platform", "offscreen", "-platformtheme", "gtk3"}, {}, {}, {"xcb", "", false}},
};
// clang-format on

// By name: the rows hold padding that a byte dump would read.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class QtPlatformChoiceTest : public testing::TestWithParam<Row> {};

TEST_P(QtPlatformChoiceTest, HonoursQtsOptionsOverTheEnvironment)
{
    const Row& row = GetParam();
    std::vector<const char*> argv{"horunema"};
    // No null closes this array, so only argc marks its end. The row with a lone "-platform"
    // depends on that: its value would lie past the end, and the environment's "offscreen" is
    // expected instead.
    argv.insert(argv.end(), row.options.begin(), row.options.end());
    int probes = 0;
    const QtPlatformChoice choice = ChooseQtPlatform(
        static_cast<int>(argv.size()), argv.data(),
        [&](const char* name) {
            // A variable that is not set reads as an empty string, so the chooser cannot tell
            // unset from empty.
            const auto value = row.environment.find(name);
            return value == row.environment.end() ? std::string() : value->second;
        },
        [&](const std::string& display) {
            // Counted before answering, so failed probes count as well.
            ++probes;
            return row.answering.contains(display);
        });
    EXPECT_EQ(choice.platform, row.expected.platform);
    EXPECT_EQ(choice.display, row.expected.display);
    EXPECT_EQ(choice.displayReachable, row.expected.displayReachable);
    // Zero passes too, as a choice such as offscreen needs no X display.
    EXPECT_LE(probes, 1) << "X is asked once at most";
}

// ValuesIn copies the rows, and each name must be unique and usable as part of a test name.
INSTANTIATE_TEST_SUITE_P(Platforms, QtPlatformChoiceTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

} // namespace
