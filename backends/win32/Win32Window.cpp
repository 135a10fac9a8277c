#include "Win32Window.h"

#include "Win32Colors.h"
#include "Win32Fonts.h"
#include "Win32InputContext.h"
#include "Win32StartupShow.h"
#include "Win32Text.h"
#include "components/Errors.h"
#include "components/TButton.h"
#include "components/TForm.h"
#include "components/TLabel.h"

#include <utility>

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
constexpr const wchar_t* kOriginalProc = L"HorunemaOriginalProc";
constexpr const wchar_t* kOwner = L"HorunemaWindow";

TShiftState CurrentShiftState()
{
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0)
        shift.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        shift.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0)
        shift.Include(ssAlt);
    return shift;
}

RECT DesignBounds(const TControl& control)
{
    return {control.Left(), control.Top(), control.Left() + control.Width(), control.Top() + control.Height()};
}

} // namespace

Win32Window::Win32Window(TForm& form, Win32Fonts& fonts, HWND owner, Win32StartupShow& startupShow,
                         std::function<void(Win32Dpi)> measureAt)
    : form_(form), fonts_(fonts), startupShow_(startupShow), measureAt_(std::move(measureAt))
{
    // Made as the design is at 96 ppi to learn its monitor's density, then laid out for that one.
    const RECT designed = Frame(Win32Dpi());
    // FormProc takes the handle as the window is made: from then on this owns it.
    CreateWindowExW(kExStyle, kClassName, Wide(form.Caption()).c_str(), kStyle, form.Left(), form.Top(),
                    designed.right - designed.left, designed.bottom - designed.top, owner, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        throw Exception("ウィンドウを作成できません");
    // Should a later step throw, no destructor runs: the window and its buttons must not outlive
    // this, nor call it while they go.
    try {
        Fill();
    } catch (...) {
        Destroy();
        throw;
    }
}

void Win32Window::Fill()
{
    dpi_ = Win32Dpi::Of(hwnd_);
    // A dialog frame's window menu: move and close only.
    const HMENU menu = GetSystemMenu(hwnd_, FALSE);
    for (const UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
        DeleteMenu(menu, command, MF_BYCOMMAND);
    for (TControl* control : form_.Controls()) {
        if (auto* button = dynamic_cast<TButton*>(control))
            AddButton(*button);
    }
    Win32WindowAccessible::Controls controls{{}, [this](const TControl& control) {
                                                 return dpi_.Scale(DesignBounds(control));
                                             }};
    for (const Button& button : buttons_)
        controls.windows.emplace_back(button.control, button.hwnd);
    accessibility_ = std::make_unique<Win32Accessibility>(form_, hwnd_, std::move(controls));
    // Where Windows would put the design's window, were the program not aware of the density.
    RECT frame = Frame(dpi_);
    OffsetRect(&frame, dpi_.Scale(form_.Left()) - frame.left, dpi_.Scale(form_.Top()) - frame.top);
    LayOut(frame);
    DetachInputContext(hwnd_);
}

Win32Window::~Win32Window()
{
    Destroy();
}

void Win32Window::Destroy()
{
    startupShow_.Forget(hwnd_);
    accessibility_.reset();
    const HWND hwnd = std::exchange(hwnd_, nullptr);
    if (!hwnd)
        return; // the system has destroyed it
    // Nothing of the destruction reaches this: the form and its buttons go to the system's procedures.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    for (const Button& button : buttons_)
        RemovePropW(button.hwnd, kOwner);
    DestroyWindow(hwnd);
}

void Win32Window::AddButton(TButton& button)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | (button.Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    const HWND hwnd = CreateWindowExW(0, L"BUTTON", L"", style, 0, 0, 0, 0, hwnd_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttons_.size() + 1)),
                                      GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        throw Exception("ボタンを作成できません");
    buttons_.push_back({&button, hwnd});
    // Its keys go to the form first; only what the form lets through reaches the control.
    SetPropW(hwnd, kOwner, this);
    SetPropW(hwnd, kOriginalProc,
             reinterpret_cast<HANDLE>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc))));
    SyncButton(buttons_.back());
}

void Win32Window::SyncButton(const Button& button)
{
    const TButton& control = *button.control;
    SetWindowTextW(button.hwnd, Wide(control.Caption()).c_str());
    SendMessageW(button.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Font(control.Font(), dpi_)), FALSE);
    const RECT bounds = dpi_.Scale(DesignBounds(control));
    MoveWindow(button.hwnd, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
    EnableWindow(button.hwnd, control.Enabled());
}

RECT Win32Window::Frame(Win32Dpi dpi) const
{
    const RECT client{0, 0, dpi.Scale(form_.ClientWidth()), dpi.Scale(form_.ClientHeight())};
    return dpi.Frame(client, kStyle, kExStyle);
}

void Win32Window::LayOut(const RECT& frame)
{
    SetWindowPos(hwnd_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    measureAt_(dpi_);
    form_.HandleTextMetricsChanged();
    for (const Button& button : buttons_)
        SyncButton(button);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void Win32Window::Show()
{
    startupShow_.Show(hwnd_);
}

void Win32Window::Hide()
{
    ShowWindow(hwnd_, SW_HIDE);
}

void Win32Window::ControlChanged(TControl& control)
{
    for (const Button& button : buttons_) {
        if (button.control == &control) {
            SyncButton(button);
            return;
        }
    }
    // Left and top stay put while the width follows the caption: repaint to the right edge, now
    // rather than when the queue next runs dry, so that a key shows as soon as it is judged.
    RECT client{};
    GetClientRect(hwnd_, &client);
    RECT area = dpi_.Scale(DesignBounds(control));
    area.right = client.right;
    InvalidateRect(hwnd_, &area, FALSE);
    UpdateWindow(hwnd_);
}

// Once the window is being destroyed there is no one to tell.
void Win32Window::Announce(const std::string& said)
{
    if (accessibility_)
        accessibility_->Announce(said);
}

void Win32Window::FocusChanged()
{
    const TWinControl* active = form_.ActiveControl();
    for (const Button& button : buttons_) {
        if (button.control == active) {
            // Show the focus cue whatever moved the focus.
            SendMessageW(button.hwnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
            SetFocus(button.hwnd);
            return;
        }
    }
    SetFocus(hwnd_);
}

bool Win32Window::ForwardKey(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        form_.HandleKeyDown(static_cast<Word>(wParam), CurrentShiftState());
        // Alt+F4 and Alt+Space still go on to the system as system keys.
        return message == WM_KEYDOWN;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        form_.HandleKeyUp(static_cast<Word>(wParam), CurrentShiftState());
        return message == WM_KEYUP;
    case WM_CHAR:
        return true;
    case WM_SYSCHAR:
        // No menu to take Alt+letter: without this the system would ding. Alt+Space opens the
        // window menu as usual.
        return wParam != L' ';
    default:
        return false;
    }
}

LRESULT CALLBACK Win32Window::ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = static_cast<Win32Window*>(GetPropW(hwnd, kOwner));
    const auto original = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOriginalProc));
    if (window && window->ForwardKey(message, wParam))
        return 0;
    if (window && message == WM_SETFOCUS)
        DetachInputContext(window->hwnd_);
    if (message == WM_NCDESTROY) {
        RemovePropW(hwnd, kOwner);
        RemovePropW(hwnd, kOriginalProc);
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32Window::FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* created = static_cast<Win32Window*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed by the system (its owner went first): the handle is no longer ours.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        window->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return window->Handle(message, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ForwardKey(message, wParam))
        return 0;
    switch (message) {
    case WM_ACTIVATE:
        // The form places the focus; the system's default would put it on the window.
        if (LOWORD(wParam) != WA_INACTIVE) {
            DetachInputContext(hwnd_);
            form_.HandleActivate();
        }
        return 0;
    case WM_SETFOCUS:
        DetachInputContext(hwnd_);
        return 0;
    case WM_GETDPISCALEDSIZE: {
        // The client area stays the design's, scaled: not the old frame scaled as a whole.
        const RECT frame = Frame(Win32Dpi(static_cast<UINT>(wParam)));
        *reinterpret_cast<SIZE*>(lParam) = {frame.right - frame.left, frame.bottom - frame.top};
        return TRUE;
    }
    case WM_DPICHANGED:
        dpi_ = Win32Dpi(HIWORD(wParam));
        LayOut(*reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            for (const Button& button : buttons_) {
                if (button.hwnd == reinterpret_cast<HWND>(lParam))
                    form_.HandleMouseClick(*button.control);
            }
        }
        return 0;
    case WM_CLOSE:
        form_.HandleCloseRequest();
        return 0;
    case WM_SYSCOLORCHANGE:
        // The buttons, stock controls, hear of new colours only from their top-level window.
        for (const Button& button : buttons_)
            SendMessageW(button.hwnd, message, wParam, lParam);
        [[fallthrough]];
    case WM_THEMECHANGED:
        // Every colour is read at each paint, and nothing is made from one to keep: painting
        // again, frame and buttons too, shows the user's new colours without waiting for the
        // system to repaint.
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills every pixel
    case WM_PAINT:
        Paint();
        return 0;
    case WM_DESTROY:
        // Destroyed by the system (its owner went first): the readers let go while the handle is
        // still the window's.
        accessibility_.reset();
        return 0;
    case WM_GETOBJECT:
        if (const LRESULT answer = accessibility_ ? accessibility_->Answer(wParam, lParam) : 0)
            return answer;
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

void Win32Window::Paint()
{
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(hwnd_, &paint);
    const HBRUSH face = CreateSolidBrush(ToColorRef(form_.Color()));
    FillRect(dc, &paint.rcPaint, face);
    DeleteObject(face);
    SetBkMode(dc, TRANSPARENT);
    for (const TControl* control : form_.Controls()) {
        const auto* label = dynamic_cast<const TLabel*>(control);
        if (!label)
            continue;
        const RECT bounds = dpi_.Scale(DesignBounds(*label));
        const COLORREF background = ToColorRef(label->Color());
        const HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc, &bounds, brush);
        DeleteObject(brush);
        SelectObject(dc, fonts_.Font(label->Font(), dpi_));
        SetTextColor(dc, ReadableOn(ToColorRef(label->Font().Color), background));
        const std::wstring text = Wide(label->Caption());
        TextOutW(dc, bounds.left, bounds.top, text.c_str(), static_cast<int>(text.size()));
    }
    EndPaint(hwnd_, &paint);
}
