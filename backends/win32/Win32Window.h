#pragma once

#include "Win32Accessibility.h"
#include "Win32Dpi.h"
#include "components/backend/NativeWindow.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

class TButton;
class TForm;
class Win32Fonts;
class Win32StartupShow;

// A form on screen: a fixed dialog frame with only a close button, owned by the application's
// hidden window. Labels are painted from the form's objects; buttons are real BUTTON controls. The
// design is laid out at the density of the monitor the window is on, and again when it moves.
// Every key goes to the form, which applies the focus and dialog-key rules itself: no
// IsDialogMessage, which would swallow Enter while START is disabled.
class Win32Window : public TNativeWindow {
public:
    static constexpr const wchar_t* kClassName = L"HorunemaForm";
    static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Owned by the application's window `owner`; shown through `startupShow`. `measureAt` is
    // told the window's density before its labels measure their captions again at it.
    Win32Window(TForm& form, Win32Fonts& fonts, HWND owner, Win32StartupShow& startupShow,
                std::function<void(Win32Dpi)> measureAt);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void Show() override;
    void Hide() override;
    void ControlChanged(TControl& control) override;
    void FocusChanged() override;
    void Announce(const std::string& said) override;

private:
    struct Button {
        TButton* control;
        HWND hwnd;
    };
    static LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The menu, the buttons, the accessible object and the layout of the window just made.
    void Fill();
    // The window and its buttons go, having stopped calling this; nothing is left to destroy.
    void Destroy();
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Key messages of the form and of its buttons; true when the message is used up.
    bool ForwardKey(UINT message, WPARAM wParam);
    void AddButton(TButton& button);
    void SyncButton(const Button& button);
    // The window rectangle around the design's client area at `dpi`, at the origin.
    RECT Frame(Win32Dpi dpi) const;
    // The window at `frame`; labels measured, buttons and fonts at dpi_.
    void LayOut(const RECT& frame);
    void Paint();

    TForm& form_;
    Win32Fonts& fonts_;
    Win32StartupShow& startupShow_;
    std::function<void(Win32Dpi)> measureAt_;
    HWND hwnd_ = nullptr; // from WM_NCCREATE to WM_NCDESTROY
    Win32Dpi dpi_;
    std::vector<Button> buttons_;
    std::unique_ptr<Win32Accessibility> accessibility_; // until the window's destruction begins
};
