/*
 * Turns the table of a Markdown scenario into steps for a test driver, and puts the shown time
 * into an announcement. ReadScenario goes through the file line by line and cuts each table row
 * into trimmed cells; StepOf reads the action from the first cell and what to expect from the
 * other five. A row with another number of cells or an unknown step throws with path and line
 * number, so a mistyped scenario stops the test instead of being skipped.
 */
#include "Scenario.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    // The bound includes the end, so a trailing separator yields a last empty part: "a|" gives "a"
    // and "". An empty text gives one empty part, not none.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        parts.push_back(text.substr(at, end - at));
        at = end + separator.size();
    }
    return parts;
}

// "b..y" as b, c, … y; anything else as itself.
std::vector<std::string> Spelt(const std::string& item)
{
    if (item.size() != 4 || item.compare(1, 2, "..") != 0 || item[0] > item[3])
        return {item};
    std::vector<std::string> letters;
    for (char letter = item[0]; letter <= item[3]; ++letter)
        letters.emplace_back(1, letter);
    return letters;
}

ScenarioStep StepOf(const std::vector<std::string>& cells, const std::string& where)
{
    ScenarioStep step{};
    step.row = cells[0];
    std::istringstream words(cells[0]);
    std::string verb;
    words >> verb;
    if (verb == "open") {
        step.action = ScenarioStep::Action::Open;
    } else if (verb == "key") {
        step.action = ScenarioStep::Action::Keys;
        for (std::string key; words >> key;) {
            for (const std::string& spelt : Spelt(key))
                step.keys.push_back(spelt);
        }
    } else if (cells[0] == "click START") {
        // Compared as a whole cell, unlike "open" and "key", where the first word decides.
        step.action = ScenarioStep::Action::ClickStart;
    } else if (cells[0] == "focus away") {
        step.action = ScenarioStep::Action::FocusAway;
    } else if (cells[0] == "focus back") {
        step.action = ScenarioStep::Action::FocusBack;
    } else {
        throw std::runtime_error(where + ": no step \"" + cells[0] + "\"");
    }
    // Two quote characters in the cell stand for an empty progress text.
    step.progress = cells[1] == "\"\"" ? "" : cells[1];
    step.time = cells[2];
    step.start = cells[3];
    step.beeps = cells[4] == "beep" ? 1 : 0;
    // Without this check an empty cell would be split into one empty part, and a silent row would
    // expect an empty announcement.
    if (!cells[5].empty()) {
        for (const std::string& said : Split(cells[5], ", ")) {
            for (const std::string& spelt : Spelt(said))
                step.said.push_back(spelt);
        }
    }
    return step;
}

} // namespace

std::vector<ScenarioStep> ReadScenario(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("no scenario at " + path);
    std::vector<ScenarioStep> steps;
    int header = 2; // the header and its rule
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // The count goes down only on table lines, because the left side is tested first; text
        // around the table does not use it up. It is never reset, so the file is taken to hold one
        // table.
        if (!line.starts_with("|") || header-- > 0)
            continue;
        // Drops the outer bars, which would otherwise add an empty cell at each end.
        std::vector<std::string> cells = Split(line.substr(1, line.rfind('|') - 1), "|");
        const std::string where = path + ":" + std::to_string(number);
        if (cells.size() != 6)
            throw std::runtime_error(where + ": a row has six cells");
        for (std::string& cell : cells)
            cell = Trimmed(cell);
        steps.push_back(StepOf(cells, where));
    }
    return steps;
}

std::string WithTime(const std::string& said, const std::string& time)
{
    const std::size_t at = said.find("{time}");
    if (at == std::string::npos)
        return said;
    // Only the first "{time}" is replaced, and 6 is its length. The label's padding goes: "{time}
    // 秒" with "  2.50" becomes "2.50 秒".
    return said.substr(0, at) + Trimmed(time) + said.substr(at + 6);
}
