#pragma once

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

// The string settings that the X display's XSETTINGS manager (GNOME's settings daemon, or
// xsettingsd) publishes, read at once and again whenever the manager changes them or another
// manager takes over. On a connection of its own, so that the event masks it needs leave Qt's
// alone.
class QtXSettingsWatch {
public:
    // The X display `display` ("" for DISPLAY's); no manager, or no display, is no setting.
    QtXSettingsWatch(const std::string& display, std::function<void()> changed);
    ~QtXSettingsWatch();
    QtXSettingsWatch(const QtXSettingsWatch&) = delete;
    QtXSettingsWatch& operator=(const QtXSettingsWatch&) = delete;

    std::string String(const std::string& name) const;

private:
    void FindManager();
    void ReadSettings();
    void TakeEvents();
    // Whether `event` tells of the settings changing or of their manager coming or going.
    bool Concerns(const xcb_generic_event_t& event) const;

    xcb_connection_t* connection_;
    xcb_atom_t selection_ = XCB_NONE; // _XSETTINGS_S<screen>
    xcb_atom_t settings_ = XCB_NONE; // _XSETTINGS_SETTINGS
    xcb_atom_t manager_ = XCB_NONE; // MANAGER, announcing a new owner
    xcb_window_t owner_ = XCB_NONE;
    std::map<std::string, std::string> strings_;
    std::function<void()> changed_;
    std::unique_ptr<QSocketNotifier> events_;
};
