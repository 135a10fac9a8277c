#pragma once

#include "components/backend/Backend.h"

// The component layer in a browser, as WebAssembly: the window as the page's DOM, the tick from
// performance.now(), the beep from Web Audio. The browser owns the event loop.
class WebBackend : public TBackend {
public:
    std::uint32_t TickCount() override;
    void Beep(std::uint32_t type) override;
    std::unique_ptr<TNativeTimer> CreateTimer(std::function<void()> expired) override;
    TSize MeasureText(const TFont& font, std::string_view text) override;
    void ShowError(const std::string& title, const std::string& text) override;
    std::unique_ptr<TNativeWindow> CreateNativeWindow(TForm& form) override;
    std::string ExecutablePath() override;
    void RunLoop() override;
    void Quit() override;
};
