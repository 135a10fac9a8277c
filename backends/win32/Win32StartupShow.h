#pragma once

#include <windows.h>

// How the program was asked to start (normally, maximized, minimized), which the first window
// follows the first time it shows. Started minimized, the window's owner, the application's
// window, is minimized instead, and the window waits for the application's first restore.
class Win32StartupShow {
public:
    Win32StartupShow();

    // Shows `window`: the first time as the program was started, normally after that.
    void Show(HWND window);
    // The application's window was restored.
    void Restored();
    // `window` is going: it no longer waits.
    void Forget(HWND window);

private:
    int show_ = SW_SHOWNORMAL; // until the first window has shown
    HWND waiting_ = nullptr; // for the first restore
};
