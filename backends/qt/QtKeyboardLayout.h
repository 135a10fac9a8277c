#pragma once

#include "QtKeyMap.h"
#include "QtWaylandKeyboard.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

// The letter keys of the keyboard's current layout, from the keymap of the window system: on X
// the server's, read once the first window is drawn active and again as soon as it changes (another
// layout chosen, setxkbmap); on Wayland the one the compositor sends. Never read inside a key
// event: the key after a change of layout may be a timed one.
class QtKeyboardLayout : public QAbstractNativeEventFilter {
public:
    QtKeyboardLayout();
    ~QtKeyboardLayout() override;
    QtKeyboardLayout(const QtKeyboardLayout&) = delete;
    QtKeyboardLayout& operator=(const QtKeyboardLayout&) = delete;

    // On X: sets XKB up and reads the keymap, each a wait for the server, so called once the window
    // is on screen rather than before; until then keys are judged as where no keymap is read.
    void ReadX11Keymap();
    const LetterKeys& LetterKeysFor(const QKeyEvent& event) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void ReadKeymap();

    xcb_connection_t* connection_ = nullptr; // Qt's, on X11 only
    std::uint8_t xkbFirstEvent_ = 0;
    std::vector<LetterKeys> x11Layouts_; // by X keyboard group
    std::unique_ptr<QtWaylandKeyboard> wayland_; // on Wayland only
};
