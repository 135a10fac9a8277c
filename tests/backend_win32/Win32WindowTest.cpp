// The Windows backend's form window, made by the program's own start-up.
#include "backends/win32/Win32Backend.h"
#include "backends/win32/Win32Window.h"
#include "components/TApplication.h"
#include "components/TScreen.h"
#include "drill/Unit4.h"

#include <gtest/gtest.h>

namespace {

class Win32WindowTest : public testing::Test {
protected:
    Win32WindowTest()
    {
        application.CreateForm(Form1);
        Form1->Show();
        form = FindWindowW(Win32Window::kClassName, nullptr);
        button = form ? FindWindowExW(form, nullptr, L"BUTTON", nullptr) : nullptr;
    }

    Win32Backend backend;
    TScreen screen;
    TApplication application{backend};
    HWND form = nullptr;
    HWND button = nullptr;
};

// The window places the focus on activation, as the system's default would have: a window left
// without it gets every key as a system key, and Space opens its window menu. During a run START
// is disabled and the window itself takes the focus.
TEST_F(Win32WindowTest, ActivationGivesTheFocusToStartOrElseToTheWindow)
{
    ASSERT_NE(form, nullptr);
    ASSERT_NE(button, nullptr);
    for (const bool startEnabled : {true, false}) {
        Form1->Button1->SetEnabled(startEnabled);
        SetFocus(nullptr);
        SendMessageW(form, WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_EQ(GetFocus(), startEnabled ? button : form) << "START enabled " << startEnabled;
    }
}

} // namespace
