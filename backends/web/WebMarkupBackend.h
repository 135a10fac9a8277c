#pragma once

#include "components/backend/Backend.h"

// The program at build time, under Node.js: a form shown is written to the standard output as
// the page's HTML (WindowMarkup), and the run ends there. Nothing else of a platform is there:
// no tick, no sound, no timer that fires, text measured zero wide.
class WebMarkupBackend : public TBackend {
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
