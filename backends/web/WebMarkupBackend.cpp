/*
 * Runs the program without a real platform: showing a form prints its markup, while timers, sound
 * and the event loop do nothing. RunLoop returns at once, so nothing waits for input.
 */
#include "WebMarkupBackend.h"

#include "WebMarkup.h"
#include "components/TForm.h"

#include <cstdio>

namespace {

class MarkupTimer : public TNativeTimer {
public:
    // Reports success though nothing is armed; the handler given to CreateTimer is dropped.
    bool Start(unsigned) override { return true; }
    void Stop() override {}
};

class MarkupWindow : public TNativeWindow {
public:
    explicit MarkupWindow(TForm& form) : form_(form) {}

    // Written as the page shows it: active, its focus where activation puts it.
    void Show() override
    {
        // Comes first, since WindowMarkup gives autofocus to the button that is the active control
        // at that moment.
        form_.HandleActivate();
        std::fputs((WindowMarkup(form_) + "\n").c_str(), stdout);
    }
    void Hide() override {}
    void ControlChanged(TControl&) override {}
    void Announce(const std::string&) override {}
    void FocusChanged() override {}

private:
    TForm& form_;
};

} // namespace

std::uint32_t WebMarkupBackend::TickCount()
{
    return 0;
}

void WebMarkupBackend::Beep(std::uint32_t) {}

std::unique_ptr<TNativeTimer> WebMarkupBackend::CreateTimer(std::function<void()>)
{
    return std::make_unique<MarkupTimer>();
}

TSize WebMarkupBackend::MeasureText(const TFont& font, std::string_view)
{
    return {0, font.Height};
}

void WebMarkupBackend::ShowError(const std::string& title, const std::string& text)
{
    // Goes to stderr because stdout carries the page's HTML.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

std::unique_ptr<TNativeWindow> WebMarkupBackend::CreateNativeWindow(TForm& form)
{
    return std::make_unique<MarkupWindow>(form);
}

std::string WebMarkupBackend::ExecutablePath()
{
    return "horunema";
}

void WebMarkupBackend::RunLoop() {}

void WebMarkupBackend::Quit() {}
