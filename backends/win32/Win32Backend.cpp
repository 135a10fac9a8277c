/*
 * Runs the program on Win32 messages. The constructor registers both window classes and creates a
 * zero-sized application window, whose procedure takes timer ticks, session end and the taskbar
 * button's commands. Each form's window is given that window and the shared fonts_ and
 * startupShow_. textDpi_ starts as the application window's and is replaced through a callback
 * handed to the form's window, so MeasureText follows it. RunLoop dispatches messages until Quit
 * ends it.
 */
#include "Win32Backend.h"

#include "Win32Text.h"
#include "Win32Timer.h"
#include "Win32Window.h"
#include "components/Errors.h"
#include "components/TApplication.h"
#include "components/TForm.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const wchar_t* kApplicationClass = L"HorunemaApplication";

void RegisterClasses(HINSTANCE instance, WNDPROC applicationProc)
{
    WNDCLASSEXW application{};
    application.cbSize = sizeof application;
    application.lpfnWndProc = applicationProc;
    application.hInstance = instance;
    application.hIcon = LoadIconW(instance, L"MAINICON");
    application.lpszClassName = kApplicationClass;
    // The form's class has no icon: a dialog frame shows none in its caption.
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = Win32Window::FormProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    form.lpszClassName = Win32Window::kClassName;
    if (!RegisterClassExW(&application) || !RegisterClassExW(&form))
        throw Exception("ウィンドウクラスを登録できません");
}

} // namespace

Win32Backend::Win32Backend()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterClasses(instance, ApplicationProc);
    // The last argument hands this to ApplicationProc, which stores it on WM_NCCREATE.
    applicationWindow_ = CreateWindowExW(0, kApplicationClass, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                         GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                         nullptr, nullptr, instance, this);
    if (!applicationWindow_)
        throw Exception("ウィンドウを作成できません");
    textDpi_ = Win32Dpi::Of(applicationWindow_);
}

Win32Backend::~Win32Backend()
{
    // The window goes first: a class cannot be unregistered while a window of it exists.
    DestroyWindow(applicationWindow_);
    // So that another backend in this process can register them again.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    UnregisterClassW(kApplicationClass, instance);
    UnregisterClassW(Win32Window::kClassName, instance);
}

std::uint32_t Win32Backend::TickCount()
{
    return ::GetTickCount();
}

void Win32Backend::Beep(std::uint32_t type)
{
    ::MessageBeep(type);
}

std::unique_ptr<TNativeTimer> Win32Backend::CreateTimer(std::function<void()> expired)
{
    return std::make_unique<Win32Timer>(applicationWindow_, timers_, std::move(expired));
}

TSize Win32Backend::MeasureText(const TFont& font, std::string_view text)
{
    const HDC dc = GetDC(nullptr);
    // The text is measured at the current DPI and its width brought back by Unscale, to go with
    // font.Height, which is returned as the design has it.
    const HGDIOBJ previous = SelectObject(dc, fonts_.Font(font, textDpi_));
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    // The DC gets its own font back before release, so that the one from fonts_ is not left
    // selected in it.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return {textDpi_.Unscale(static_cast<int>(size.cx)), font.Height};
}

void Win32Backend::ShowError(const std::string& title, const std::string& text)
{
    // Task-modal without an owner: every window of the program is disabled while it is open.
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(title).c_str(), MB_ICONSTOP | MB_OK | MB_TASKMODAL);
}

std::unique_ptr<TNativeWindow> Win32Backend::CreateNativeWindow(TForm& form)
{
    SetWindowTextW(applicationWindow_, Wide(Application->Title()).c_str());
    // The callback holds this, so the window must not outlive the backend.
    auto window = std::make_unique<Win32Window>(form, fonts_, applicationWindow_, startupShow_,
                                                [this](Win32Dpi dpi) { textDpi_ = dpi; });
    // The taskbar button appears with the first form.
    ShowWindow(applicationWindow_, SW_SHOWNOACTIVATE);
    return window;
}

std::string Win32Backend::ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit is cut and the buffer's size returned, so only a smaller length
        // means a whole path. With 300 characters, the first call returns 260, the buffer doubles
        // to 520 and the second returns 300. A failure returns 0 and so gives an empty path.
        if (length < path.size()) {
            path.resize(length);
            return Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

void Win32Backend::RunLoop()
{
    MSG message{};
    // GetMessageW gives 0 for WM_QUIT and -1 on failure; the loop ends on both, where a plain
    // truth test would go on after -1.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Backend::Quit()
{
    PostQuitMessage(0);
}

LRESULT CALLBACK Win32Backend::ApplicationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, hence the checks
    // below.
    auto* backend = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_TIMER: {
        // The timer's id is its address. It is looked up in timers_ before use, because a WM_TIMER
        // already queued can still arrive after its timer was killed.
        auto* timer = reinterpret_cast<Win32Timer*>(wParam);
        if (backend && std::find(backend->timers_.begin(), backend->timers_.end(), timer) != backend->timers_.end())
            timer->Expired();
        return 0;
    }
    case WM_SIZE:
        if (wParam == SIZE_RESTORED && backend)
            backend->startupShow_.Restored();
        return 0;
    case WM_QUERYENDSESSION:
        // Agrees to the session's end but does nothing yet: it may still be called off, and
        // WM_ENDSESSION tells the outcome in wParam.
        return TRUE;
    case WM_ENDSESSION:
        // Logging off or shutting down: end at once, without closing the form. During the
        // start-up failure box there is no application to end: the system ends the process.
        if (wParam && Application)
            Application->Terminate();
        return 0;
    case WM_CLOSE:
        // The taskbar button's close command closes the main form.
        if (Application && Application->MainForm())
            Application->MainForm()->HandleCloseRequest();
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
