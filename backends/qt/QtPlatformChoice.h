#pragma once

#include <functional>
#include <string>

// The Qt platform the program starts on, chosen before Qt starts so that a display that does not
// answer ends the program with the drill's own message rather than Qt's abort.
struct QtPlatformChoice {
    std::string platform; // Qt's name for it, or Qt's list of them
    std::string display; // X's display: Qt's -display option, else DISPLAY
    bool displayReachable = true;
};

// The user's choice where there is one, Qt's -platform option over QT_QPA_PLATFORM, read from the
// command line as Qt reads it; else X11 (XWayland on a Wayland desktop), where window placement
// and the bell work; else Wayland itself in a Wayland session without XWayland. Only X is asked
// whether its display answers, once, and only where X is all that the choice names: Qt takes a
// ';'-separated list and starts the first platform of it that starts. Qt's other platforms say
// whether they can start as they start.
// `environment` gives a variable's value ("" when unset); `reachable` tells whether the named X
// display answers.
QtPlatformChoice ChooseQtPlatform(int argc, const char* const* argv,
                                  const std::function<std::string(const char* name)>& environment,
                                  const std::function<bool(const std::string& display)>& reachable);
