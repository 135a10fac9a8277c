#pragma once

#include "Win32ComApartment.h"
#include "Win32Fonts.h"
#include "Win32StartupShow.h"
#include "components/backend/Backend.h"

#include <windows.h>

#include <vector>

class Win32Timer;

// The component layer on the plain Win32 API.
class Win32Backend : public TBackend {
public:
    Win32Backend();
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    std::uint32_t TickCount() override;
    void Beep(std::uint32_t type) override;
    std::unique_ptr<TNativeTimer> CreateTimer(std::function<void()> expired) override;
    TSize MeasureText(const TFont& font, std::string_view text) override;
    void ShowError(const std::string& title, const std::string& text) override;
    std::unique_ptr<TNativeWindow> CreateNativeWindow(TForm& form) override;
    std::string ExecutablePath() override;
    void RunLoop() override;
    void Quit() override;

private:
    static LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // First, so that it ends last: the windows' accessible objects are COM's.
    Win32ComApartment com_;
    // The application's hidden window: it owns the forms, carries the taskbar button with the
    // title and MAINICON, receives the timers and hears of the session's end.
    HWND applicationWindow_ = nullptr;
    // The first form shows as the program was started; started minimized, at the first restore.
    Win32StartupShow startupShow_;
    Win32Fonts fonts_;
    // The density text is measured at: the screen's until the form's window has one, then that
    // window's, as it moves.
    Win32Dpi textDpi_;
    std::vector<Win32Timer*> timers_;
};
