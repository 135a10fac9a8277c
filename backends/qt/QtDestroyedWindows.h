#pragma once

#include <QAbstractNativeEventFilter>

// A window whose X window another client destroys (`xdotool windowclose`, a session's clean-up)
// is asked to close, as its close box asks: otherwise the program would run on with no window.
class QtDestroyedWindows : public QAbstractNativeEventFilter {
public:
    QtDestroyedWindows();
    ~QtDestroyedWindows() override;
    QtDestroyedWindows(const QtDestroyedWindows&) = delete;
    QtDestroyedWindows& operator=(const QtDestroyedWindows&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};
