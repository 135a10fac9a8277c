// The Windows backend's form window, made by the program's own start-up.
#include "backends/win32/Win32Backend.h"
#include "backends/win32/Win32Window.h"
#include "components/Errors.h"
#include "components/TApplication.h"
#include "components/TScreen.h"
#include "drill/Unit4.h"

#include <gtest/gtest.h>
#include <imm.h>
#include <oleacc.h>
#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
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
std::vector<LONG> renamedChildren;

void CALLBACK OnAnnouncementEvent(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT && event == EVENT_OBJECT_LIVEREGIONCHANGED)
        announcedChildren.push_back(child);
    if (object == OBJID_CLIENT && event == EVENT_OBJECT_NAMECHANGE)
        renamedChildren.push_back(child);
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
// window, and each announcement of a whole run under a child of its own, raised once (on Windows
// 10, as the test's prefix is, a live region's event, no name change besides, which readers would
// say again) and still readable when the reader gets to it only after the run.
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
    renamedChildren.clear();
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                               OnAnnouncementEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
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
    EXPECT_EQ(renamedChildren, std::vector<LONG>{}) << "an announcement said twice";
    client->get_accChildCount(&count);
    EXPECT_EQ(count, 7) << "announcements are no part of what the window shows";
    client->Release();
}

VARIANT Id(long id)
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// A tool that walks the window's children goes from the window to its first, then from sibling to
// sibling to START, which is its own window's object, and no further; and back again.
TEST_F(Win32WindowTest, ToolsWalkTheWindowsChildrenFromSiblingToSibling)
{
    IAccessible* client = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(form, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&client)),
              S_OK);
    // Each step's child, by id; 0 for an object of its own, -1 for none.
    const auto step = [&](long direction, long from) {
        VARIANT to;
        const HRESULT result = client->accNavigate(direction, Id(from), &to);
        const long id = result != S_OK ? -1 : to.vt == VT_I4 ? to.lVal : to.vt == VT_DISPATCH && to.pdispVal ? 0 : -2;
        VariantClear(&to);
        return id;
    };
    std::vector<long> forward{step(NAVDIR_FIRSTCHILD, CHILDID_SELF)};
    while (forward.back() > 0)
        forward.push_back(step(NAVDIR_NEXT, forward.back()));
    EXPECT_EQ(forward, (std::vector<long>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(step(NAVDIR_NEXT, 7), -1) << "past START";
    EXPECT_EQ(step(NAVDIR_LASTCHILD, CHILDID_SELF), 0) << "START";
    std::vector<long> back{7};
    while (back.back() > 0)
        back.push_back(step(NAVDIR_PREVIOUS, back.back()));
    EXPECT_EQ(back, (std::vector<long>{7, 6, 5, 4, 3, 2, 1, -1}));
    client->Release();
}

// The user's colours change while the window is up (a high-contrast scheme switched on): the
// window and START paint again at once in the new ones, whether or not the system repaints them.
TEST_F(Win32WindowTest, NewSystemColoursOrANewThemeRepaintTheWindowAndStart)
{
    ASSERT_NE(form, nullptr);
    ASSERT_NE(button, nullptr);
    const COLORREF designed = GetSysColor(COLOR_BTNFACE);
    struct Restore {
        COLORREF face;
        ~Restore()
        {
            const INT element = COLOR_BTNFACE;
            SetSysColors(1, &element, &face);
        }
    } restore{designed};
    const POINT face{4, 4}; // above the first label
    for (const auto& [message, name] :
         {std::pair{WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"}, std::pair{WM_THEMECHANGED, "WM_THEMECHANGED"}}) {
        const COLORREF next = GetSysColor(COLOR_BTNFACE) == RGB(0, 0, 0) ? designed : RGB(0, 0, 0);
        const INT element = COLOR_BTNFACE;
        ASSERT_TRUE(SetSysColors(1, &element, &next)) << name;
        // As where the system repaints nothing itself.
        UpdateWindow(form);
        ValidateRect(form, nullptr);
        ValidateRect(button, nullptr);
        SendMessageW(form, message, 0, 0);
        EXPECT_TRUE(GetUpdateRect(form, nullptr, FALSE)) << name << ": the window is not painted again";
        EXPECT_TRUE(GetUpdateRect(button, nullptr, FALSE)) << name << ": START is not painted again";
        UpdateWindow(form);
        const HDC dc = GetDC(form);
        EXPECT_EQ(GetPixel(dc, face.x, face.y), next) << name;
        ReleaseDC(form, dc);
    }
}

// Whatever colours the user has chosen, the labels' texts are painted readable on their face; the
// progress line stays blue on white. START is the system's own button and keeps the system's look.
TEST_F(Win32WindowTest, EveryLabelReadsOnItsFaceInAnyColours)
{
    ASSERT_NE(form, nullptr);
    const INT elements[] = {COLOR_BTNFACE, COLOR_WINDOWTEXT};
    struct Restore {
        const INT* elements;
        COLORREF colors[2];
        ~Restore() { SetSysColors(2, elements, colors); }
    } restore{elements, {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWTEXT)}};
    const struct {
        const char* name;
        COLORREF face;
        COLORREF text;
        COLORREF painted;
    } rows[] = {
        {"readable: the user's", RGB(0xf0, 0xf0, 0xf0), RGB(0x2e, 0x34, 0x36), RGB(0x2e, 0x34, 0x36)},
        {"dark text on a dark face", RGB(0x21, 0x21, 0x21), RGB(0x2e, 0x34, 0x36), RGB(0xff, 0xff, 0xff)},
        {"white on a light grey", RGB(0xc0, 0xc0, 0xc0), RGB(0xff, 0xff, 0xff), RGB(0x00, 0x00, 0x00)},
        {"light on dark: the user's", RGB(0x2c, 0x2c, 0x2c), RGB(0xf7, 0xf7, 0xf7), RGB(0xf7, 0xf7, 0xf7)},
    };
    const auto scaled = [dpi = static_cast<int>(GetDpiForWindow(form))](int design) { return MulDiv(design, dpi, 96); };
    // How many pixels of a label's line, 8 to 320 across, are `color`.
    const auto pixelsOf = [&](HDC dc, int top, COLORREF color) {
        int count = 0;
        for (int y = scaled(top); y < scaled(top + 24); ++y) {
            for (int x = scaled(8); x < scaled(320); ++x)
                count += GetPixel(dc, x, y) == color;
        }
        return count;
    };
    for (const auto& row : rows) {
        const COLORREF colors[] = {row.face, row.text};
        ASSERT_TRUE(SetSysColors(2, elements, colors)) << row.name;
        SendMessageW(form, WM_SYSCOLORCHANGE, 0, 0);
        UpdateWindow(form);
        const HDC dc = GetDC(form);
        EXPECT_GT(pixelsOf(dc, 96, row.painted), 100) << row.name << ": the reference line";
        EXPECT_GT(pixelsOf(dc, 128, RGB(0, 0, 255)), 100) << row.name << ": the progress line";
        ReleaseDC(form, dc);
    }
}

// The process's GDI objects as Windows counts them; Wine counts none, and then the used entries of
// the GDI handle table that the process environment block shows (Windows' layout, which Wine
// keeps: 24 bytes an entry, the type in the 15th byte, 0 for a free one).
DWORD GdiObjects()
{
    if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return counted;
    constexpr std::size_t kTableInBlock = 0xF8, kEntries = 0x10000, kEntrySize = 24, kTypeInEntry = 14;
    PROCESS_BASIC_INFORMATION process{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof process, nullptr))
        return 0;
    const auto* block = reinterpret_cast<const unsigned char*>(process.PebBaseAddress);
    const auto* table = *reinterpret_cast<const unsigned char* const*>(block + kTableInBlock);
    DWORD used = 0;
    for (std::size_t entry = 0; table && entry < kEntries; ++entry)
        used += table[entry * kEntrySize + kTypeInEntry] != 0;
    return used;
}

BOOL CALLBACK CountWindow(HWND, LPARAM counted)
{
    ++*reinterpret_cast<DWORD*>(counted);
    return TRUE;
}

BOOL CALLBACK CountWindowAndDescendants(HWND window, LPARAM counted)
{
    CountWindow(window, counted);
    EnumChildWindows(window, CountWindow, counted);
    return TRUE;
}

// The process's USER objects as Windows counts them; under Wine, which counts none, its windows.
DWORD UserObjects()
{
    if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))
        return counted;
    DWORD windows = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindowAndDescendants, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// What the process holds of the system: GDI and USER objects, and memory.
struct Holdings {
    DWORD gdiObjects, userObjects;
    SIZE_T committed, workingSet;
};

Holdings Held()
{
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    return {GdiObjects(), UserObjects(), memory.PagefileUsage, memory.WorkingSetSize};
}

// Whole runs, one after another, typed into the window as its keys come: Enter, then A to Z, each
// key handled and painted before the next. False when a run did not end at Z.
bool TypeWholeRuns(HWND form, int runs)
{
    for (int run = 0; run < runs; ++run) {
        for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{'A'}}) {
            SendMessageW(form, WM_KEYDOWN, key, 0);
            SendMessageW(form, WM_KEYUP, key, 0);
        }
        for (WPARAM key = 'B'; key <= 'Z'; ++key) {
            SendMessageW(form, WM_KEYDOWN, key, 0);
            SendMessageW(form, WM_KEYUP, key, 0);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
        if (Form1->Label4->Caption() != "ABCDEFGHIJKLMNOPQRSTUVWXYZ" || Form1->Timer1->Enabled())
            return false;
    }
    return true;
}

// Run after run leaves no GDI or USER object behind: each brush, font and event a run makes goes
// with it. HORUNEMA_SOAK_RUNS sets how many (the Windows bench's soak takes a thousand, and
// reads the memory figures this writes).
TEST_F(Win32WindowTest, WholeRunsOneAfterAnotherLeaveNoGdiOrUserObjectBehind)
{
    ASSERT_NE(form, nullptr);
    const char* asked = std::getenv("HORUNEMA_SOAK_RUNS");
    const int runs = asked ? std::atoi(asked) : 100;
    ASSERT_TRUE(TypeWholeRuns(form, 10)) << "the warm-up's runs did not end at Z";
    const Holdings before = Held();
    ASSERT_GT(before.gdiObjects, 0u) << "no GDI object counted";
    ASSERT_GT(before.userObjects, 0u) << "no USER object counted";
    ASSERT_TRUE(TypeWholeRuns(form, runs)) << "a run did not end at Z";
    const Holdings after = Held();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    std::printf("soak: %d runs; GDI objects %lu -> %lu; USER objects %lu -> %lu; committed KB %zu -> %zu; "
                "working set KB %zu -> %zu\n",
                runs, before.gdiObjects, after.gdiObjects, before.userObjects, after.userObjects,
                before.committed / 1024, after.committed / 1024, before.workingSet / 1024, after.workingSet / 1024);
}

// An input method that held the drill's window would turn every letter into VK_PROCESSKEY and take
// Return for its own: neither the form nor START has an input context after creation, and each
// activation and focus move takes away again the system's default that something gave back.
TEST_F(Win32WindowTest, NeitherTheFormNorStartHasAnInputContext)
{
    ASSERT_NE(form, nullptr);
    ASSERT_NE(button, nullptr);
    const auto hasContext = [](HWND hwnd) {
        const HIMC context = ImmGetContext(hwnd);
        if (context)
            ImmReleaseContext(hwnd, context);
        return context != nullptr;
    };
    const struct {
        const char* after;
        std::function<void()> step;
    } steps[] = {
        {"creation", [] {}},
        {"activation", [&] { SendMessageW(form, WM_ACTIVATE, WA_ACTIVE, 0); }},
        {"the focus moving to the form", [&] { SetFocus(form); }},
        {"the focus moving to START", [&] { SetFocus(button); }},
        {"an activation during a run",
         [&] {
             Form1->Button1->SetEnabled(false);
             SendMessageW(form, WM_ACTIVATE, WA_ACTIVE, 0);
         }},
    };
    for (const auto& step : steps) {
        if (&step != steps) {
            ImmAssociateContextEx(form, nullptr, IACE_DEFAULT);
            ImmAssociateContextEx(button, nullptr, IACE_DEFAULT);
            ASSERT_TRUE(hasContext(form) && hasContext(button)) << "no default context to take, before " << step.after;
        }
        step.step();
        EXPECT_FALSE(hasContext(form)) << "the form, after " << step.after;
        EXPECT_FALSE(hasContext(button)) << "START, after " << step.after;
    }
}

// Moved to a monitor of another density, the window asks Windows for a frame around the design's
// client area scaled exactly, takes the rectangle Windows suggests and lays the design out again:
// START and its font scaled, the white band repainted at its scaled place, and text still measured
// in the design's units. (The frame itself stays at the density Wine gave the window.)
TEST_F(Win32WindowTest, OnAMoveToAnotherDensityTheDesignIsLaidOutAgain)
{
    ASSERT_NE(form, nullptr);
    ASSERT_NE(button, nullptr);
    const struct {
        UINT dpi;
        SIZE client;
        RECT start;
        LONG fontHeight;
        POINT inBand, belowBand; // the band: design pixels 8 to 320 across, 128 to 152 down
    } rows[] = {
        {192, {672, 414}, {256, 64, 406, 114}, 24, {636, 300}, {20, 306}},
        {144, {504, 311}, {192, 48, 305, 86}, 18, {477, 226}, {15, 230}},
        {96, {336, 207}, {128, 32, 203, 57}, 12, {318, 150}, {10, 153}},
    };
    for (const auto& row : rows) {
        SIZE size{};
        ASSERT_TRUE(SendMessageW(form, WM_GETDPISCALEDSIZE, row.dpi, reinterpret_cast<LPARAM>(&size))) << row.dpi;
        RECT frame{0, 0, row.client.cx, row.client.cy};
        AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongW(form, GWL_STYLE)), FALSE,
                                 static_cast<DWORD>(GetWindowLongW(form, GWL_EXSTYLE)), row.dpi);
        EXPECT_EQ(size.cx, frame.right - frame.left) << row.dpi;
        EXPECT_EQ(size.cy, frame.bottom - frame.top) << row.dpi;

        const RECT suggested{100, 50, 100 + size.cx, 50 + size.cy};
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(row.dpi, row.dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT window{}, start{};
        GetWindowRect(form, &window);
        EXPECT_TRUE(EqualRect(&window, &suggested)) << row.dpi;
        GetWindowRect(button, &start);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&start), 2);
        EXPECT_TRUE(EqualRect(&start, &row.start)) << row.dpi << ": START at " << start.left << "," << start.top
                                                   << " to " << start.right << "," << start.bottom;
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_EQ(-font.lfHeight, row.fontHeight) << row.dpi;

        UpdateWindow(form);
        const HDC dc = GetDC(form);
        EXPECT_EQ(GetPixel(dc, row.inBand.x, row.inBand.y), RGB(255, 255, 255)) << row.dpi;
        EXPECT_NE(GetPixel(dc, row.belowBand.x, row.belowBand.y), RGB(255, 255, 255)) << row.dpi;
        ReleaseDC(form, dc);

        const TSize alphabet = backend.MeasureText(Form1->Label3->Font(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        EXPECT_EQ(alphabet.Width, 312) << row.dpi;
        EXPECT_EQ(alphabet.Height, 24) << row.dpi;
        // Each label measured again at the new density, its painted band the text's.
        for (const TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label5, Form1->Label6})
            EXPECT_EQ(label->Width(), backend.MeasureText(label->Font(), label->Caption()).Width)
                << row.dpi << ": " << label->Caption();
    }
}

// A window whose making fails half-way must go with the half-made object: the start-up failure
// box that follows runs a message loop, which would deliver the window's messages to freed memory.
HHOOK refusingButtons = nullptr;

LRESULT CALLBACK RefuseButtons(int code, WPARAM wParam, LPARAM lParam)
{
    wchar_t className[16]{};
    if (code == HCBT_CREATEWND && GetClassNameW(reinterpret_cast<HWND>(wParam), className, 16) &&
        lstrcmpiW(className, L"BUTTON") == 0)
        return 1;
    return CallNextHookEx(refusingButtons, code, wParam, lParam);
}

TEST(Win32WindowStartUp, AWindowThatCouldNotBeFilledGoesWithTheFailure)
{
    Win32Backend backend;
    TScreen screen;
    TApplication application{backend};
    application.CreateForm(Form1);
    refusingButtons = SetWindowsHookExW(WH_CBT, RefuseButtons, nullptr, GetCurrentThreadId());
    ASSERT_NE(refusingButtons, nullptr);
    EXPECT_THROW(Form1->Show(), Exception);
    UnhookWindowsHookEx(refusingButtons);
    EXPECT_EQ(FindWindowW(Win32Window::kClassName, nullptr), nullptr) << "the form's window outlived its object";
}

// A log-off while the start-up failure box is open reaches the application's window when there
// is no application to end.
TEST(Win32WindowStartUp, TheSessionEndingWithoutAnApplicationEndsNothing)
{
    Win32Backend backend;
    const HWND applicationWindow = FindWindowW(L"HorunemaApplication", nullptr);
    ASSERT_NE(applicationWindow, nullptr);
    ASSERT_EQ(Application, nullptr);
    EXPECT_EQ(SendMessageW(applicationWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_EQ(SendMessageW(applicationWindow, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF), 0);
}

// COM stays up for the thread and UI Automation's DLL for the process when a window goes: COM
// would otherwise be shut down under the next window's objects, and the DLL unloaded under
// COM's.
TEST(Win32WindowStartUp, AWindowGoingLeavesComAndUiAutomationToTheNext)
{
    Win32Backend backend;
    TScreen screen;
    {
        TApplication application{backend};
        application.CreateForm(Form1);
        Form1->Show();
        ASSERT_NE(FindWindowW(Win32Window::kClassName, nullptr), nullptr);
    }
    ASSERT_EQ(FindWindowW(Win32Window::kClassName, nullptr), nullptr);
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(started, S_FALSE) << "COM was shut down with the window";
    if (SUCCEEDED(started))
        CoUninitialize();
    EXPECT_NE(GetModuleHandleW(L"uiautomationcore.dll"), nullptr);
}

// A reader may hold the window's object after the window has gone: every call then says that the
// object is no longer connected, whichever child it names.
TEST(Win32WindowStartUp, AfterTheWindowHasGoneEveryCallOnItsObjectSaysSo)
{
    Win32Backend backend;
    TScreen screen;
    IAccessible* client = nullptr;
    {
        TApplication application{backend};
        application.CreateForm(Form1);
        Form1->Show();
        const HWND form = FindWindowW(Win32Window::kClassName, nullptr);
        ASSERT_EQ(AccessibleObjectFromWindow(form, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&client)),
                  S_OK);
    }
    long number = 0;
    long left = 0, top = 0, width = 0, height = 0;
    BSTR text = nullptr;
    VARIANT answer;
    VariantInit(&answer);
    IDispatch* dispatch = nullptr;
    const struct {
        const char* call;
        std::function<HRESULT(long child)> make;
    } calls[] = {
        {"get_accChildCount", [&](long) { return client->get_accChildCount(&number); }},
        {"get_accChild", [&](long child) { return client->get_accChild(Id(child), &dispatch); }},
        {"get_accParent", [&](long) { return client->get_accParent(&dispatch); }},
        {"get_accName", [&](long child) { return client->get_accName(Id(child), &text); }},
        {"get_accValue", [&](long child) { return client->get_accValue(Id(child), &text); }},
        {"get_accDescription", [&](long child) { return client->get_accDescription(Id(child), &text); }},
        {"get_accRole", [&](long child) { return client->get_accRole(Id(child), &answer); }},
        {"get_accState", [&](long child) { return client->get_accState(Id(child), &answer); }},
        {"get_accHelp", [&](long child) { return client->get_accHelp(Id(child), &text); }},
        {"get_accHelpTopic", [&](long child) { return client->get_accHelpTopic(&text, Id(child), &number); }},
        {"get_accKeyboardShortcut", [&](long child) { return client->get_accKeyboardShortcut(Id(child), &text); }},
        {"get_accFocus", [&](long) { return client->get_accFocus(&answer); }},
        {"get_accSelection", [&](long) { return client->get_accSelection(&answer); }},
        {"get_accDefaultAction", [&](long child) { return client->get_accDefaultAction(Id(child), &text); }},
        {"accSelect", [&](long child) { return client->accSelect(SELFLAG_TAKEFOCUS, Id(child)); }},
        {"accLocation", [&](long child) { return client->accLocation(&left, &top, &width, &height, Id(child)); }},
        {"accNavigate", [&](long child) { return client->accNavigate(NAVDIR_NEXT, Id(child), &answer); }},
        {"accHitTest", [&](long) { return client->accHitTest(10, 10, &answer); }},
        {"accDoDefaultAction", [&](long child) { return client->accDoDefaultAction(Id(child)); }},
    };
    // The window itself, a label, START, an announcement's slot and an id never given.
    for (const long child : {long{CHILDID_SELF}, 3L, 7L, 8L, 1000L}) {
        for (const auto& call : calls)
            EXPECT_EQ(call.make(child), CO_E_OBJNOTCONNECTED) << call.call << " of child " << child;
    }
    client->Release();
}

std::vector<std::pair<HWND, LONG>> eventsSeen;

void CALLBACK OnAnyEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT)
        eventsSeen.emplace_back(hwnd, child);
}

// The system destroys the window before its object goes when the window's owner goes first: its
// readers are let go of then, and what the form announces after it raises no event for the dead
// handle.
TEST(Win32WindowStartUp, AWindowTheSystemDestroysLetsItsReadersGoAndAnnouncesNothingMore)
{
    Win32Backend backend;
    TScreen screen;
    TApplication application{backend};
    application.CreateForm(Form1);
    Form1->Show();
    const HWND form = FindWindowW(Win32Window::kClassName, nullptr);
    ASSERT_NE(form, nullptr);
    IAccessible* client = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(form, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&client)),
              S_OK);
    eventsSeen.clear();
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                               OnAnyEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);

    ASSERT_TRUE(DestroyWindow(GetWindow(form, GW_OWNER)));
    ASSERT_FALSE(IsWindow(form));
    long count = 0;
    EXPECT_EQ(client->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    Form1->Label4->SetCaption(""); // a run's start, announced
    // The events come in order as messages: once a mark raised after the announcement has come,
    // any event of the announcement's would have too.
    constexpr LONG kMark = 4711;
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, GetDesktopWindow(), OBJID_CLIENT, kMark);
    const DWORD until = GetTickCount() + 5000;
    while ((eventsSeen.empty() || eventsSeen.back().second != kMark) && GetTickCount() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    ASSERT_FALSE(eventsSeen.empty()) << "not even the mark came";
    EXPECT_EQ(eventsSeen.front(), std::make_pair(GetDesktopWindow(), kMark)) << "an event for the destroyed window";
    client->Release();
}

} // namespace

// After the last key the clock must stand still: a tick already in the queue when the timer
// stopped is not delivered.
TEST(Win32TimerTest, AStoppedTimerIgnoresATickAlreadyQueued)
{
    Win32Backend backend;
    int expiries = 0;
    const auto timer = backend.CreateTimer([&] { ++expiries; });
    const HWND application = FindWindowW(L"HorunemaApplication", nullptr);
    ASSERT_NE(application, nullptr);
    ASSERT_TRUE(timer->Start(60000));
    const auto id = reinterpret_cast<WPARAM>(timer.get());
    PostMessageW(application, WM_TIMER, id, 0);
    timer->Stop();
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        DispatchMessageW(&message);
    EXPECT_EQ(expiries, 0);
    ASSERT_TRUE(timer->Start(60000));
    PostMessageW(application, WM_TIMER, id, 0);
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        DispatchMessageW(&message);
    EXPECT_EQ(expiries, 1) << "a running timer's tick";
}
