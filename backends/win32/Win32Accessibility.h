#pragma once

#include "Win32WindowAccessible.h"

#include <windows.h>
#include <uiautomationcore.h>

#include <string>

// What screen readers get of a form's window: its Active Accessibility object and, where the
// system has it (Windows 10 1709 and later), the same object as UI Automation sees it, with UI
// Automation's notifications, which NVDA and Narrator speak. UI Automation is looked up at run
// time: older systems and Wine lack what it needs, and a program importing it would not start
// there. COM must be started on the thread (Win32ComApartment) for as long as this lives, and
// this must go before the window is destroyed.
class Win32Accessibility {
public:
    Win32Accessibility(const TForm& form, HWND hwnd, Win32WindowAccessible::Controls controls);
    ~Win32Accessibility();
    Win32Accessibility(const Win32Accessibility&) = delete;
    Win32Accessibility& operator=(const Win32Accessibility&) = delete;

    // The answer to WM_GETOBJECT, or 0 to leave it to the system.
    LRESULT Answer(WPARAM wParam, LPARAM lParam);
    void Announce(const std::string& said);

private:
    struct UiAutomation;
    static const UiAutomation& Automation();

    HWND hwnd_;
    Win32WindowAccessible* accessible_; // holding one reference
    const UiAutomation& automation_;
    IRawElementProviderSimple* provider_ = nullptr; // only with all of UI Automation's functions
};
