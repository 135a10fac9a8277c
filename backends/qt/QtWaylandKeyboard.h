#pragma once

#include "QtKeyMap.h"

#include <cstdint>
#include <vector>

struct wl_display;
struct wl_keyboard;
struct wl_registry;
struct wl_seat;

// The letter keys of the layout in use on a Wayland compositor's keyboard. The compositor sends
// the keymap when the keyboard is made and again whenever it changes, and the layout in use (the
// group) with the modifiers, ahead of the keys typed on it; both are taken as they come, on Qt's
// connection and in its event loop, so no key event has to read a keymap.
class QtWaylandKeyboard {
public:
    // Listens on the first seat of `display` for as long as it lives; without a display, it
    // knows only what it is given.
    explicit QtWaylandKeyboard(wl_display* display);
    ~QtWaylandKeyboard();
    QtWaylandKeyboard(const QtWaylandKeyboard&) = delete;
    QtWaylandKeyboard& operator=(const QtWaylandKeyboard&) = delete;

    // A keymap as the compositor sends it: `fd` holds `size` bytes of text in `format`; the
    // descriptor is closed here.
    void TakeKeymap(std::uint32_t format, int fd, std::uint32_t size);
    void TakeGroup(std::uint32_t group);

    // Empty (Qt's letters) until a keymap has come.
    const LetterKeys& Letters() const;

private:
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    void ReleaseKeyboard();

    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    std::vector<LetterKeys> layouts_{LetterKeys{}}; // by group
    std::uint32_t group_ = 0;
};
