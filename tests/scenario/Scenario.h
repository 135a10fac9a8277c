#pragma once

#include <string>
#include <vector>

// The acceptance scenario of whole-run.md, read for a driver: a step a row, ranges spelt out.
struct ScenarioStep {
    enum class Action { Open, Keys, ClickStart, FocusAway, FocusBack } action;
    std::vector<std::string> keys; // Keys: X keysym names, a chord joined by '+'
    std::string progress;
    std::string time; // "00.00", "runs", "stops", or empty: not checked
    std::string start; // "focused", "enabled", "disabled", or empty: not checked
    int beeps = 0;
    std::vector<std::string> said; // "{time}" stands for the time text shown, trimmed
    std::string row; // the step as written, for the messages
};

std::vector<ScenarioStep> ReadScenario(const std::string& path);

// An announcement as a screen reader hears it once `time` is shown.
std::string WithTime(const std::string& said, const std::string& time);
