// The Windows backend's form window, made by the program's own start-up.
#include "backends/win32/Win32Backend.h"
#include "backends/win32/Win32Window.h"
#include "components/TApplication.h"
#include "components/TScreen.h"
#include "drill/Unit4.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>
#include <vector>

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

std::vector<LONG> announcedChildren;

void CALLBACK OnLiveRegion(HWINEVENTHOOK, DWORD, HWND, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT)
        announcedChildren.push_back(child);
}

std::wstring NameOf(IAccessible& object, LONG child)
{
    VARIANT id{};
    id.vt = VT_I4;
    id.lVal = child;
    BSTR name = nullptr;
    if (FAILED(object.get_accName(id, &name)) || !name)
        return L"(none)";
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

// The window's object as a screen reader gets it: the labels by their captions, START as its own
// window, and each announcement of a whole run under a child of its own, still readable when the
// reader gets to it only after the run.
TEST_F(Win32WindowTest, ScreenReadersReadTheLabelsAndEveryAnnouncementOfARun)
{
    IAccessible* client = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(form, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&client)),
              S_OK);
    long count = 0;
    client->get_accChildCount(&count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(NameOf(*client, 3), L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(NameOf(*client, 6), L"秒");
    VARIANT start{};
    start.vt = VT_I4;
    start.lVal = 7;
    IDispatch* button = nullptr;
    EXPECT_EQ(client->get_accChild(start, &button), S_OK) << "START is its own window's object";
    if (button)
        button->Release();

    announcedChildren.clear();
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                               OnLiveRegion, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    std::vector<std::wstring> expected;
    std::string typed;
    Form1->Label4->SetCaption(typed);
    expected.push_back(L"開始");
    for (char letter = 'A'; letter <= 'Y'; ++letter) {
        Form1->Label4->SetCaption(typed += letter);
        expected.emplace_back(1, static_cast<wchar_t>(letter));
    }
    // The events come as messages: until all have, or a generous while on a loaded machine.
    const DWORD until = GetTickCount() + 5000;
    while (announcedChildren.size() < expected.size() && GetTickCount() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    std::vector<std::wstring> read;
    for (const LONG child : announcedChildren)
        read.push_back(NameOf(*client, child));
    EXPECT_EQ(read, expected);
    client->get_accChildCount(&count);
    EXPECT_EQ(count, 7) << "announcements are no part of what the window shows";
    client->Release();
}

} // namespace
