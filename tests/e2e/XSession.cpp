#include <X11/Xlib.h>
#include "XSession.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// Windows come and go while the tree is searched; a request on a vanished one is no error here.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

bool XSession::PollUntil(std::chrono::milliseconds timeout, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

XSession::XSession() : display_(XOpenDisplay(nullptr))
{
    if (!display_)
        throw std::runtime_error("no X display");
    XSetErrorHandler(IgnoreErrors);
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &xkbEvent_, &error, &major, &minor))
        XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    // Auto-repeat would turn a slow tap into several key-downs. The setting is the server's: it
    // is given back as it was.
    XKeyboardState keyboard{};
    XGetKeyboardControl(display_, &keyboard);
    autoRepeat_ = keyboard.global_auto_repeat == AutoRepeatModeOn;
    XAutoRepeatOff(display_);
    XSync(display_, False);
}

XSession::~XSession()
{
    if (autoRepeat_)
        XAutoRepeatOn(display_);
    XCloseDisplay(display_);
}

bool XSession::WaitForWindowManager(std::chrono::milliseconds timeout)
{
    const Window root = DefaultRootWindow(display_);
    if (!PollUntil(timeout, [&] { return !CardinalProperty(root, "_NET_SUPPORTING_WM_CHECK").empty(); }))
        return false;
    // Present is not answering: after a storm of keys the window manager has lagged by seconds.
    // It answers a frame-extents request on an unmapped window by setting the property; asked
    // again on each poll, as a request sent while it starts up is lost. (kwin takes no such
    // requests: present is all that can be known of it.)
    const std::vector<std::string> supported = AtomProperty(root, "_NET_SUPPORTED");
    if (std::find(supported.begin(), supported.end(), "_NET_REQUEST_FRAME_EXTENTS") == supported.end())
        return true;
    const Window probe = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
    XEvent request = Message(probe, "_NET_REQUEST_FRAME_EXTENTS", 0);
    const bool answered = PollUntil(timeout, [&] {
        XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XSync(display_, False);
        return !CardinalProperty(probe, "_NET_FRAME_EXTENTS").empty();
    });
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    return answered;
}

std::optional<Window> XSession::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout, Shown shown)
{
    std::optional<Window> found;
    const std::function<bool(Window)> search = [&](Window window) {
        XWindowAttributes attributes{};
        if (StringProperty(window, "_NET_WM_NAME") == title && XGetWindowAttributes(display_, window, &attributes) &&
            (shown == Shown::Any ||
             (attributes.map_state == IsViewable && !CardinalProperty(window, "_NET_FRAME_EXTENTS").empty()))) {
            found = window;
            return true;
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, window, &root, &parent, &children, &count))
            return false;
        bool hit = false;
        for (unsigned i = 0; i < count && !hit; ++i)
            hit = search(children[i]);
        if (children)
            XFree(children);
        return hit;
    };
    PollUntil(timeout, [&] { return search(DefaultRootWindow(display_)); });
    return found;
}

XEvent XSession::Message(Window window, const char* type, long data)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display_, type, False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = data;
    return message;
}

void XSession::Activate(Window window)
{
    XEvent activate = Message(window, "_NET_ACTIVE_WINDOW", 2); // as a taskbar (a pager) asks
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &activate);
    XSync(display_, False);
}

void XSession::AskForState(Window window, const char* state)
{
    XEvent ask = Message(window, "_NET_WM_STATE", 1); // add, as a pager or a window menu asks
    ask.xclient.data.l[1] = static_cast<long>(XInternAtom(display_, state, False));
    ask.xclient.data.l[3] = 2;
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
    XSync(display_, False);
}

void XSession::CloseByWindowManager(Window window)
{
    XEvent close = Message(window, "_NET_CLOSE_WINDOW", CurrentTime);
    close.xclient.data.l[1] = 2; // as a pager asks
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &close);
    XSync(display_, False);
}

std::string XSession::WindowManagerName()
{
    const std::vector<long> check = CardinalProperty(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK");
    return check.empty() ? "" : StringProperty(static_cast<Window>(check[0]), "_NET_WM_NAME");
}

Window XSession::OpenWindow(const std::string& title)
{
    // At the screen's far corner, where it hides nothing of the drill's window that the screen
    // is read from.
    const Rect screen = ScreenRect();
    XSizeHints place{};
    place.flags = USPosition;
    place.x = screen.width - 250;
    place.y = screen.height - 150;
    const Window window =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), place.x, place.y, 200, 100, 0, 0, 0);
    XSetWMNormalHints(display_, window, &place);
    XStoreName(display_, window, title.c_str());
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XMapWindow(display_, window);
    XSync(display_, False);
    return window;
}

bool XSession::WaitForFocus(Window window, std::chrono::milliseconds timeout)
{
    return PollUntil(timeout, [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return focus == window;
    });
}

void XSession::Tap(unsigned long keysym, const std::vector<unsigned long>& modifiers)
{
    for (const unsigned long modifier : modifiers)
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), True, CurrentTime);
    const KeyCode key = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *modifier), False, CurrentTime);
    XSync(display_, False);
}

void XSession::Close(Window window)
{
    XEvent close = Message(window, "WM_PROTOCOLS", static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False)));
    XSendEvent(display_, window, False, NoEventMask, &close);
    XSync(display_, False);
}

void XSession::Destroy(Window window)
{
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

void XSession::TapKeycode(unsigned keycode)
{
    XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
    XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
    XSync(display_, False);
}

unsigned XSession::KeycodeOf(unsigned long keysym)
{
    return XKeysymToKeycode(display_, keysym);
}

void XSession::Press(unsigned long keysym)
{
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), True, CurrentTime);
    XSync(display_, False);
}

void XSession::Release(unsigned long keysym)
{
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), False, CurrentTime);
    XSync(display_, False);
}

void XSession::Type(const std::string& chord)
{
    std::vector<unsigned long> modifiers;
    std::size_t at = 0;
    for (std::size_t plus; (plus = chord.find('+', at)) != std::string::npos; at = plus + 1) {
        const std::string modifier = chord.substr(at, plus - at);
        modifiers.push_back(XStringToKeysym((modifier == "Shift" ? "Shift_L" : modifier).c_str()));
    }
    const KeySym key = XStringToKeysym(chord.substr(at).c_str());
    if (key == NoSymbol || std::find(modifiers.begin(), modifiers.end(), NoSymbol) != modifiers.end())
        throw std::invalid_argument("no keys \"" + chord + "\"");
    Tap(key, modifiers);
}

void XSession::Click(int x, int y)
{
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

XSession::Rect XSession::ScreenRect()
{
    const int screen = DefaultScreen(display_);
    return {0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

XSession::Rect XSession::ClientRect(Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

Window XSession::TopLevel(Window window)
{
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display_, window, &root, &parent, &children, &count);
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

XSession::Rect XSession::FrameRect(Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, TopLevel(window), &attributes);
    return {attributes.x, attributes.y, attributes.width, attributes.height};
}

XSession::Image XSession::Capture(const Rect& area)
{
    XSync(display_, False);
    XImage* shot = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y, static_cast<unsigned>(area.width),
                             static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (!shot)
        shot = CaptureTopLevel(area);
    return ToImage(shot, area);
}

// A compositing manager's screen is its own picture, not the windows': a paint shows there only
// when the manager has composited it, and not always in the order it was painted. mutter (43, on
// X) clears a window's damage on one X connection after it has read the window's picture on
// another: a paint that lands in between, within the area already reported, is never reported,
// and its screen shows it only when that part is painted again. kwin (5.27, on X) takes a window's
// damage, then its picture, and repaints only the damage it took: a paint that lands in between
// is in the picture but off the screen until kwin's next frame, so a frame may show a later paint
// (the band's last letter) without an earlier one (the clock's last tick). What either composites
// is the top-level window's own picture, which holds every paint in the order it was made.
XSession::Image XSession::Capture(Window window, const Rect& area)
{
    if (!Composited())
        return Capture(area);
    XSync(display_, False);
    const Window top = TopLevel(window);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, top, &attributes);
    return ToImage(XGetImage(display_, top, area.x - attributes.x, area.y - attributes.y,
                             static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), AllPlanes, ZPixmap),
                   area);
}

bool XSession::Composited()
{
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display_));
    return XGetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False)) != None;
}

XSession::Image XSession::ToImage(XImage* shot, const Rect& area)
{
    Image image;
    if (!shot)
        return image;
    image.width = area.width;
    image.height = area.height;
    image.pixels.reserve(static_cast<std::size_t>(area.width * area.height));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x)
            image.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(shot, x, y) & 0xFFFFFF));
    }
    XDestroyImage(shot);
    return image;
}

// A rootless XWayland has no picture of its root window, only of each top-level window (the
// compositor's own copy of it): the topmost one that holds all of `area`.
XImage* XSession::CaptureTopLevel(const Rect& area)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return nullptr;
    XImage* shot = nullptr;
    for (unsigned i = count; i-- > 0 && !shot;) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        const int x = area.x - attributes.x, y = area.y - attributes.y;
        if (x >= 0 && y >= 0 && x + area.width <= attributes.width && y + area.height <= attributes.height)
            shot = XGetImage(display_, children[i], x, y, static_cast<unsigned>(area.width),
                             static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    }
    if (children)
        XFree(children);
    return shot;
}

std::uint32_t XSession::Image::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw std::out_of_range("no pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") in a picture of " +
                                std::to_string(width) + " x " + std::to_string(height));
    return pixels[static_cast<std::size_t>(y * width + x)];
}

void XSession::Image::SavePpm(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    for (const std::uint32_t pixel : pixels) {
        const char rgb[] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

std::vector<long> XSession::CardinalProperty(Window window, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (format == 32) {
            const auto* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

std::vector<std::string> XSession::AtomProperty(Window window, const char* name)
{
    std::vector<std::string> names;
    for (const long atom : CardinalProperty(window, name)) {
        char* atomName = XGetAtomName(display_, static_cast<Atom>(atom));
        if (atomName) {
            names.emplace_back(atomName);
            XFree(atomName);
        }
    }
    return names;
}

std::string XSession::StringProperty(Window window, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        if (format == 8)
            value.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return value;
}

void XSession::WatchFrames()
{
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

std::vector<XSession::Rect> XSession::FramesShown()
{
    TakeEvents();
    return framesShown_;
}

int XSession::TakeBells()
{
    TakeEvents();
    return std::exchange(bells_, 0);
}

void XSession::TakeEvents()
{
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == xkbEvent_ && reinterpret_cast<XkbEvent&>(event).any.xkb_type == XkbBellNotify) {
            ++bells_;
        } else if (event.type == CreateNotify) {
            const XCreateWindowEvent& created = event.xcreatewindow;
            frames_[created.window] = {{created.x, created.y, created.width, created.height}};
        } else if (event.type == ConfigureNotify) {
            const XConfigureEvent& configured = event.xconfigure;
            Frame& frame = frames_[configured.window];
            frame.place = {configured.x, configured.y, configured.width, configured.height};
            if (frame.shown)
                framesShown_.push_back(frame.place);
        } else if (event.type == MapNotify) {
            Frame& frame = frames_[event.xmap.window];
            frame.shown = true;
            framesShown_.push_back(frame.place);
        } else if (event.type == UnmapNotify) {
            frames_[event.xunmap.window].shown = false;
        } else if (event.type == DestroyNotify) {
            frames_.erase(event.xdestroywindow.window);
        }
    }
}
