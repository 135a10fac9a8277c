#pragma once

#include "../Types.h"
#include "NativeTimer.h"
#include "NativeWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TForm;

// Everything the component layer needs of a platform. The layer calls it from the main thread
// only; a backend is the only code that includes its platform's headers.
class TBackend {
public:
    virtual ~TBackend() = default;

    // Milliseconds since the system started, modulo 2^32.
    virtual std::uint32_t TickCount() = 0;

    // Asks the desktop for its alert sound. `type` is the caller's beep kind.
    virtual void Beep(std::uint32_t type) = 0;

    // A stopped timer whose expiries call `expired`.
    virtual std::unique_ptr<TNativeTimer> CreateTimer(std::function<void()> expired) = 0;

    // `text` on one line in `font`: its advance width, and the font's character height.
    virtual TSize MeasureText(const TFont& font, std::string_view text) = 0;

    // A modal error box with a stop icon and one OK button; returns when it is dismissed.
    virtual void ShowError(const std::string& title, const std::string& text) = 0;

    // The hidden window of a form about to be shown, filled from the form and its controls.
    virtual std::unique_ptr<TNativeWindow> CreateNativeWindow(TForm& form) = 0;

    // The running program's file, with its folder.
    virtual std::string ExecutablePath() = 0;

    // Dispatches events until Quit is called from one of them.
    virtual void RunLoop() = 0;
    virtual void Quit() = 0;
};
