#include "WebWindow.h"

#include "WebMarkup.h"
#include "WebPage.h"
#include "components/Errors.h"
#include "components/ReadableText.h"
#include "components/TButton.h"
#include "components/TForm.h"

#include <emscripten.h>

#include <algorithm>

namespace {

constexpr const char* kNotThisWindow = "ページのウィンドウがこのプログラムのものと違います";

TShiftState ShiftStateOf(const EmscriptenKeyboardEvent& event)
{
    TShiftState shift;
    if (event.shiftKey)
        shift.Include(ssShift);
    if (event.ctrlKey)
        shift.Include(ssCtrl);
    if (event.altKey)
        shift.Include(ssAlt);
    return shift;
}

} // namespace

WebWindow::WebWindow(TForm& form) : form_(form), parts_(WindowParts(form))
{
    // The page holds the window as WindowMarkup wrote it at build time: each part is taken over,
    // and the labels measured, in place.
    if (horunema_page_adopt(form.Caption().c_str()) != static_cast<int>(parts_.size()))
        throw Exception(kNotThisWindow);
    for (int index = 0; index < static_cast<int>(parts_.size()); ++index) {
        auto* button = dynamic_cast<TButton*>(parts_[index]);
        if (horunema_page_is_button(index) != (button != nullptr))
            throw Exception(kNotThisWindow);
        if (button)
            horunema_page_on_click(index, button);
        Update(index);
    }
    MakeTextReadable();
    horunema_page_on_colors_changed(this);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebWindow::OnKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebWindow::OnKeyUp);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebWindow::OnFocus);
    horunema_page_on_close(&form_);
}

WebWindow::~WebWindow()
{
    horunema_page_on_colors_changed(nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
}

// The page has chosen the pair of system colours whose text reads on its face where it can; what
// they resolve to is the user's and the browser's, and the text must read on the face whatever.
void WebWindow::MakeTextReadable()
{
    horunema_page_set_text_color(-1);
    const auto face = static_cast<std::uint32_t>(horunema_page_window_color(0));
    const auto text = static_cast<std::uint32_t>(horunema_page_window_color(1));
    if (const std::uint32_t readable = ReadableText(text, face); readable != text)
        horunema_page_set_text_color(static_cast<int>(readable));
}

void WebWindow::Show()
{
    horunema_page_show(1);
    // Shown is active: the page is what its user is looking at.
    form_.HandleActivate();
}

void WebWindow::Hide()
{
    horunema_page_show(0);
}

void WebWindow::ControlChanged(TControl& control)
{
    if (const int index = IndexOf(&control); index >= 0)
        Update(index);
}

int WebWindow::IndexOf(const TControl* control) const
{
    const auto part = std::find(parts_.begin(), parts_.end(), control);
    return part != parts_.end() ? static_cast<int>(part - parts_.begin()) : -1;
}

void WebWindow::Update(int index)
{
    const TControl& control = *parts_[index];
    horunema_page_update(index, control.Caption().c_str(), control.Width(), control.Height(), control.Enabled());
}

void WebWindow::Announce(const std::string& said)
{
    const std::size_t slot = announcements_.Add(said, static_cast<std::uint32_t>(emscripten_get_now()));
    horunema_page_announce(said.c_str(), static_cast<int>(slot), static_cast<int>(AnnouncementSlots::kReadableMs));
}

void WebWindow::FocusChanged()
{
    horunema_page_focus(IndexOf(form_.ActiveControl()));
}

// The browser's shortcuts stay its own: keys with Ctrl, Alt or Meta held (which still reach the
// drill: Alt with a letter counts), Escape and the function keys. Tab leaves the page only from
// the button, as from a page's last control: never during a run.
bool WebWindow::BrowserKeepsDefault(const EmscriptenKeyboardEvent& event, bool fromButton) const
{
    if (event.ctrlKey || event.altKey || event.metaKey)
        return true;
    const std::string_view code = event.code;
    if (code == "Escape" || (code.size() >= 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9'))
        return true;
    return code == "Tab" && fromButton;
}

EM_BOOL WebWindow::OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self)
{
    auto& window = *static_cast<WebWindow*>(self);
    const bool fromButton = window.form_.ActiveControl() != nullptr;
    if (const auto code = window.keys_.VirtualKeyCode(event->key, event->code))
        window.form_.HandleKeyDown(*code, ShiftStateOf(*event));
    return !window.BrowserKeepsDefault(*event, fromButton);
}

EM_BOOL WebWindow::OnKeyUp(int, const EmscriptenKeyboardEvent* event, void* self)
{
    auto& window = *static_cast<WebWindow*>(self);
    if (const auto code = window.keys_.VirtualKeyCode(event->key, event->code))
        window.form_.HandleKeyUp(*code, ShiftStateOf(*event));
    return !window.BrowserKeepsDefault(*event, window.form_.ActiveControl() != nullptr);
}

// Coming back to the page's tab or window is the window's activation on the desktop.
EM_BOOL WebWindow::OnFocus(int, const EmscriptenFocusEvent*, void* self)
{
    static_cast<WebWindow*>(self)->form_.HandleActivate();
    return false;
}

extern "C" EMSCRIPTEN_KEEPALIVE void horunema_web_clicked(void* button)
{
    auto& control = *static_cast<TButton*>(button);
    control.Parent().HandleMouseClick(control);
}

extern "C" EMSCRIPTEN_KEEPALIVE void horunema_web_colors_changed(void* window)
{
    static_cast<WebWindow*>(window)->MakeTextReadable();
}

extern "C" EMSCRIPTEN_KEEPALIVE void horunema_web_closing(void* form)
{
    static_cast<TForm*>(form)->HandleCloseRequest();
}
