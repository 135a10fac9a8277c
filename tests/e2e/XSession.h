#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;
using Window = unsigned long; // an X window id, without Xlib's macros that clash with other headers

// The X server as a person's hands and eyes: real key events through XTest, pixels read off the
// screen, and the properties the window manager sees.
class XSession {
public:
    // How often a wait looks again. On a loaded machine a client asking the X server back to back
    // (a search of the whole window tree, a capture in a tight loop) starves its other clients:
    // Wine stalled in its start-up for exactly as long as such a wait went on.
    static constexpr std::chrono::milliseconds kPollInterval{50};
    // Until `done` holds, looking again every kPollInterval; false if it did not within `timeout`.
    static bool PollUntil(std::chrono::milliseconds timeout, const std::function<bool()>& done);

    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Until a window manager runs and answers requests.
    bool WaitForWindowManager(std::chrono::milliseconds timeout);
    // The client window whose _NET_WM_NAME is `title`, once it is shown and managed (or at all).
    enum class Shown { Managed, Any };
    std::optional<Window> WaitForWindow(const std::string& title, std::chrono::milliseconds timeout,
                                        Shown shown = Shown::Managed);
    // Asks the window manager to activate `window`, as a click on its taskbar entry does.
    void Activate(Window window);
    // Asks the window manager to put `window` into the _NET_WM_STATE `state`.
    void AskForState(Window window, const char* state);
    // The _NET_WM_NAME the running window manager gives itself.
    std::string WindowManagerName();
    // Maps a plain window titled `title`, standing in for another program's; it lasts as long as
    // the session.
    Window OpenWindow(const std::string& title);

    // Until the window manager has given `window` the keyboard focus.
    bool WaitForFocus(Window window, std::chrono::milliseconds timeout);

    // Asks `window` to close, as its close box does.
    void Close(Window window);
    // Asks the window manager to close `window`, which it does as on a click on its close box.
    void CloseByWindowManager(Window window);
    // Destroys `window` as another client may (`xdotool windowclose`).
    void Destroy(Window window);

    // Presses and releases the key of `keysym`, with the modifier keysyms held around it.
    void Tap(unsigned long keysym, const std::vector<unsigned long>& modifiers = {});
    // Presses and releases the key with the X keycode `keycode`, whatever the layout puts there.
    void TapKeycode(unsigned keycode);
    unsigned KeycodeOf(unsigned long keysym);
    void Press(unsigned long keysym);
    void Release(unsigned long keysym);
    // Presses and releases a chord named as X names keysyms ("Return", "Shift+n"), the modifiers
    // first and released last.
    void Type(const std::string& chord);
    // A click of the pointer's first button at the screen's point (x, y).
    void Click(int x, int y);

    struct Rect {
        int x, y, width, height;
        bool operator==(const Rect&) const = default;
    };
    // The whole screen, at the size the server has.
    Rect ScreenRect();
    // The client area's place on the screen, and the frame's the window manager put around it.
    Rect ClientRect(Window window);
    Rect FrameRect(Window window);

    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels; // 0xRRGGBB
        // A point outside the picture (a window gone before its capture leaves none) is an error.
        std::uint32_t At(int x, int y) const;
        void SavePpm(const std::string& path) const;
    };
    // What the screen shows of `area`, in screen pixels.
    Image Capture(const Rect& area);
    // What the screen shows of `area` of `window`; under a compositing manager, the picture that
    // it composites, the window's top-level's own (see the definition).
    Image Capture(Window window, const Rect& area);

    // From now on, notes the place and size of each window manager's frame (a child of the root
    // window) whenever it is shown or moved while shown, so that a state too short for a poll is
    // seen too.
    void WatchFrames();
    // What the frames were shown as since WatchFrames, in order.
    std::vector<Rect> FramesShown();

    std::vector<long> CardinalProperty(Window window, const char* name);
    std::vector<std::string> AtomProperty(Window window, const char* name);
    std::string StringProperty(Window window, const char* name);

    // Bells rung on the server since the last call (XKB BellNotify events).
    int TakeBells();

private:
    // A client message of `type` about `window`, its first datum `data`.
    union _XEvent Message(Window window, const char* type, long data);
    struct _XImage* CaptureTopLevel(const Rect& area);
    // Whether a compositing manager owns the screen, as each announces itself.
    bool Composited();
    static Image ToImage(struct _XImage* shot, const Rect& area);
    // The child of the root window that holds `window`: the window manager's frame, if it has one.
    Window TopLevel(Window window);
    // Takes every event the server has sent so far into the bells and the frames.
    void TakeEvents();

    _XDisplay* display_;
    bool autoRepeat_ = false; // the server's, as this session found it
    int xkbEvent_ = 0;
    int bells_ = 0;
    struct Frame {
        Rect place;
        bool shown = false;
    };
    std::map<Window, Frame> frames_;
    std::vector<Rect> framesShown_;
};
