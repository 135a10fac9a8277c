#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// What a screen reader's probe in the same Wine session wrote, line by line.
struct ProbeLog {
    struct Child {
        std::string kind; // a window of its own, or a part of the form's
        long role;
        std::string name;
    };
    std::vector<std::vector<Child>> trees; // each listing, the first before START
    std::vector<std::string> live; // the names of the live-region events
    std::vector<std::string> named; // the names of the name-change events
    std::vector<std::size_t> treeAfterLive; // the index of the listing made after each live-region event

    explicit ProbeLog(const std::string& text);
};

// A screen reader meeting the window from a process of its own under Wine, as Active
// Accessibility shows the window to it (tests/wine/ScreenReaderProbe.cpp).
class WineScreenReader {
public:
    WineScreenReader() = default;
    ~WineScreenReader();
    WineScreenReader(const WineScreenReader&) = delete;
    WineScreenReader& operator=(const WineScreenReader&) = delete;

    // Starts the probe on the running program; false if it never got ready.
    bool Start();
    ProbeLog Log() const;
    // Until the probe has handled `count` announcements, with its listing after the last.
    bool Handled(std::size_t count) const;
    // Once the window has gone: whether the probe ended cleanly.
    bool EndedCleanly();
    std::string Text() const;

private:
    std::string logFile_;
    pid_t probe_ = -1;
};
