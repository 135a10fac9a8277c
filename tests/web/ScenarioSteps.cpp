// The acceptance scenario as JSON lines, a step a line, for drivers not written in C++: read by
// the one reader of the table.
#include "scenario/Scenario.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Wraps the text in quotes and puts a backslash before each quote or backslash in it, so a"b
// becomes "a\"b"; other bytes pass through as they are.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string List(const std::vector<std::string>& items)
{
    std::string list = "[";
    // A size above 1 means an item already follows the bracket, since even an empty item adds its
    // two quotes. No items give [].
    for (const std::string& item : items)
        list += (list.size() > 1 ? "," : "") + Quoted(item);
    return list + "]";
}

// These words are the action values that drivers read, so changing one changes the output format.
const char* ActionName(ScenarioStep::Action action)
{
    // clang-format off
    switch (action) {
    case ScenarioStep::Action::Open: return "open";
    case ScenarioStep::Action::Keys: return "keys";
    case ScenarioStep::Action::ClickStart: return "click START";
    case ScenarioStep::Action::FocusAway: return "focus away";
    case ScenarioStep::Action::FocusBack: return "focus back";
    }
    // clang-format on
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    try {
        for (const ScenarioStep& step : ReadScenario(argc > 1 ? argv[1] : HORUNEMA_SCENARIO)) {
            // The temporary strings live until the whole printf call ends, which keeps their
            // c_str() pointers valid.
            std::printf("{\"action\":%s,\"keys\":%s,\"progress\":%s,\"time\":%s,\"start\":%s,\"beeps\":%d,"
                        "\"said\":%s,\"row\":%s}\n",
                        Quoted(ActionName(step.action)).c_str(), List(step.keys).c_str(), Quoted(step.progress).c_str(),
                        Quoted(step.time).c_str(), Quoted(step.start).c_str(), step.beeps, List(step.said).c_str(),
                        Quoted(step.row).c_str());
        }
        return 0;
    } catch (const std::exception& error) {
        // Errors go to stderr, leaving only JSON lines on stdout.
        std::fprintf(stderr, "scenario-steps: %s\n", error.what());
        return 1;
    }
}
