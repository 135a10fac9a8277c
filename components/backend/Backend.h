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
// only; the backend calls the layer back (the forms' Handle... methods, the timers' expiries) on
// that thread only, from an event's dispatch (RunLoop's, a modal box's, the browser's) or from
// inside a call of the layer's (Show may activate the form before it returns). A backend is the
// only code that includes its platform's headers. Every window and timer it made goes before it
// does.
class TBackend {
public:
    virtual ~TBackend() = default;

    // Milliseconds on a steady clock, modulo 2^32. Only differences mean anything: the desktops
    // count from the system's start, a page from its own.
    virtual std::uint32_t TickCount() = 0;

    // Asks the platform for its alert sound. `type` is the caller's beep kind, which a platform
    // with one alert sound ignores.
    virtual void Beep(std::uint32_t type) = 0;

    // A stopped timer whose expiries call `expired`.
    virtual std::unique_ptr<TNativeTimer> CreateTimer(std::function<void()> expired) = 0;

    // `text` on one line in `font`: its advance width in the design's pixels (1/96 inch, whatever
    // the display's density), and the font's character height.
    virtual TSize MeasureText(const TFont& font, std::string_view text) = 0;

    // An error box with one OK button (and a stop icon where the platform draws one) that takes
    // the keys until it is dismissed; also with no window yet, for a failed start. When it
    // returns is the platform's: a desktop's after the box is dismissed, having dispatched other
    // events (a running timer's) meanwhile; a page's at once, as a page cannot wait inside a
    // handler. A caller relies on neither: not on the box being dismissed, nor on nothing else
    // having run, when it returns.
    virtual void ShowError(const std::string& title, const std::string& text) = 0;

    // The window of a form about to be shown, filled from the form and its controls, and not
    // shown by the program until Show (a page may already show it, from the markup it was built
    // with). Raises Exception when the platform has no window to give.
    virtual std::unique_ptr<TNativeWindow> CreateNativeWindow(TForm& form) = 0;

    // The running program's file, with its folder; a page, which has no file, gives the
    // program's name.
    virtual std::string ExecutablePath() = 0;

    // Hands the thread to the platform's event dispatch. On the desktops it returns once Quit has
    // been called from one of the events and that event's handler has returned; events already
    // queued may still be dispatched first, and a Quit before RunLoop may be lost (the caller does
    // not start the loop then). In a browser it never returns and Quit does nothing: the program's
    // stack stays as it is under the browser's handlers until the page closes. So a caller puts
    // nothing after it that the program needs done.
    virtual void RunLoop() = 0;
    virtual void Quit() = 0;
};
