/*
 * Reads the requested show state once and spends it on the first Show. A minimized start parks
 * that window in waiting_ until Restored shows it or Forget drops it.
 */
#include "Win32StartupShow.h"

#include <utility>

Win32StartupShow::Win32StartupShow()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW)
        show_ = startup.wShowWindow;
}

void Win32StartupShow::Show(HWND window)
{
    // Spent here, so a later call sees SW_SHOWNORMAL and takes the plain SW_SHOW path.
    const int show = std::exchange(show_, SW_SHOWNORMAL);
    if (show == SW_SHOWMINIMIZED || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE) {
        waiting_ = window;
        ShowWindow(GetWindow(window, GW_OWNER), SW_SHOWMINNOACTIVE);
        return;
    }
    ShowWindow(window, show == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOW);
}

void Win32StartupShow::Restored()
{
    if (const HWND window = std::exchange(waiting_, nullptr))
        ShowWindow(window, SW_SHOW);
}

void Win32StartupShow::Forget(HWND window)
{
    if (waiting_ == window)
        waiting_ = nullptr;
}
