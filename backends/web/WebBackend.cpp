#include "WebBackend.h"

#include "WebFonts.h"
#include "WebPage.h"
#include "WebTimer.h"
#include "WebWindow.h"
#include "components/Errors.h"

#include <emscripten.h>

#include <cmath>
#include <string>

std::uint32_t WebBackend::TickCount()
{
    // Milliseconds since the page started: the drill needs differences only.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}

void WebBackend::Beep(std::uint32_t)
{
    horunema_page_beep();
}

std::unique_ptr<TNativeTimer> WebBackend::CreateTimer(std::function<void()> expired)
{
    return std::make_unique<WebTimer>(std::move(expired));
}

TSize WebBackend::MeasureText(const TFont& font, std::string_view text)
{
    const std::string family = CssFontFamily(font);
    const double width = horunema_page_measure(family.c_str(), font.Height, std::string(text).c_str());
    return {static_cast<int>(width), font.Height};
}

// Not modal: a page cannot wait for a click inside a handler. The box takes the page's keys
// while it is open, and the drill's timer goes on, as under the desktop's box.
void WebBackend::ShowError(const std::string& title, const std::string& text)
{
    horunema_page_show_error(title.c_str(), text.c_str());
}

std::unique_ptr<TNativeWindow> WebBackend::CreateNativeWindow(TForm& form)
{
    if (!horunema_page_has_host())
        throw Exception("ページにウィンドウの置き場所 (#horunema) がありません");
    return std::make_unique<WebWindow>(form);
}

std::string WebBackend::ExecutablePath()
{
    return "horunema";
}

// The browser dispatches the events from here on, after those the page held while the program
// loaded: the program's stack stays as it is, under the handlers the browser calls, and this never
// returns.
void WebBackend::RunLoop()
{
    // Now, not at the first START, whose run would wait for it.
    horunema_page_prepare_beep();
    horunema_page_take_held_input();
    emscripten_exit_with_live_runtime();
}

// Nothing to end: the page closing ends the program.
void WebBackend::Quit() {}
