#pragma once

#include "QtKeyMap.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

// The letter keys of the keyboard's current layout, from the X server's keymap: read at
// the first key, and again after the keymap changes (another layout chosen, setxkbmap).
class QtKeyboardLayout : public QAbstractNativeEventFilter {
public:
    QtKeyboardLayout();
    ~QtKeyboardLayout() override;
    QtKeyboardLayout(const QtKeyboardLayout&) = delete;
    QtKeyboardLayout& operator=(const QtKeyboardLayout&) = delete;

    const LetterKeys& LetterKeysFor(const QKeyEvent& event);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void ReadKeymap();

    xcb_connection_t* connection_ = nullptr; // Qt's, on X11 only
    std::uint8_t xkbFirstEvent_ = 0;
    std::vector<LetterKeys> layouts_; // by X keyboard group; empty until read
};
