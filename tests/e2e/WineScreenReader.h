#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// The event that carries the window's announcements: a live region's, or before Windows 8, which
// has none, a name change.
enum class AnnouncedBy { LiveRegion, NameChange };

// What a screen reader's probe in the same Wine session wrote, line by line.
struct ProbeLog {
    struct Child {
        std::string kind; // a window of its own, or a part of the form's
        long role;
        std::string name;
    };
    // The events of one kind, in order.
    struct Events {
        std::vector<std::string> names; // of the objects they name
        std::vector<std::size_t> treeAfter; // the index of the listing made after each
    };
    std::vector<std::vector<Child>> trees; // each listing, the first before START
    Events live; // live-region events
    Events named; // name-change events

    explicit ProbeLog(const std::string& text);
    const Events& By(AnnouncedBy event) const { return event == AnnouncedBy::LiveRegion ? live : named; }
};

// A screen reader meeting the window from a process of its own under Wine, as Active
// Accessibility shows the window to it (tests/wine/ScreenReaderProbe.cpp).
class WineScreenReader {
public:
    explicit WineScreenReader(AnnouncedBy announcedBy) : announcedBy_(announcedBy) {}
    ~WineScreenReader();
    WineScreenReader(const WineScreenReader&) = delete;
    WineScreenReader& operator=(const WineScreenReader&) = delete;

    // Starts the probe on the running program; false if it never got ready.
    bool Start();
    ProbeLog Log() const;
    // Until the probe has handled `count` announcements (the events `announcedBy` names), with
    // its listing after the last.
    bool Handled(std::size_t count) const;
    // Once the window has gone: whether the probe ended cleanly.
    bool EndedCleanly();
    std::string Text() const;

private:
    AnnouncedBy announcedBy_;
    std::string logFile_;
    pid_t probe_ = -1;
};
