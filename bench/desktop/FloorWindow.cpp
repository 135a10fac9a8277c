// The floor the drill is measured against: the same window written directly on Xlib and Xft,
// with the same texts and faces and a blue band that grows by a letter on every key press.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

namespace {

// Wide enough for the whole alphabet at 12 pixels a letter: 8 + 26 * 12 = 320.
constexpr int kWidth = 336;
constexpr int kHeight = 207;
// Serves as the fixed sample line and as the source of the band's letters, so its length of 26
// also caps the band.
const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

XftColor Colour(Display* display, const char* name)
{
    XftColor colour{};
    XftColorAllocName(display, DefaultVisual(display, 0), DefaultColormap(display, 0), name, &colour);
    return colour;
}

} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "floor: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 192, 107, kWidth, kHeight, 0, 0, 0xefefef);
    XSizeHints hints{};
    // Equal minimum and maximum sizes keep the window manager from resizing the window.
    hints.flags = USPosition | PMinSize | PMaxSize;
    hints.x = 192;
    hints.y = 107;
    hints.min_width = hints.max_width = kWidth;
    hints.min_height = hints.max_height = kHeight;
    Xutf8SetWMProperties(display, window, "ホルネマ", "floor", nullptr, 0, &hints, nullptr, nullptr);
    const std::string title = "ホルネマ";
    // The length is given in bytes, not characters: the four kana take 12 bytes in UTF-8.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // Selected before the window is mapped, or the first Expose could be missed and nothing
    // painted.
    XSelectInput(display, window, ExposureMask | KeyPressMask);

    XftDraw* draw = XftDrawCreate(display, window, DefaultVisual(display, screen), DefaultColormap(display, screen));
    XftFont* text = XftFontOpenName(display, screen, "IPAPGothic:pixelsize=12");
    XftFont* mono = XftFontOpenName(display, screen, "IPAGothic:pixelsize=24");
    XftColor black = Colour(display, "#000000");
    XftColor blue = Colour(display, "#0000ff");
    XftColor white = Colour(display, "#ffffff");
    XftColor face = Colour(display, "#efefef");
    // Callers give the top of the text; Xft draws from the baseline, so the font's ascent is
    // added.
    const auto put = [&](XftFont* font, XftColor& colour, int x, int y, const std::string& s) {
        XftDrawStringUtf8(draw, &colour, font, x, y + font->ascent, reinterpret_cast<const FcChar8*>(s.data()),
                          static_cast<int>(s.size()));
    };
    std::string band = kAlphabet;
    // Clears the strip to the right edge first, so a shorter band leaves no old letters behind.
    // The white box is 12 pixels per letter, and one letter wide when the band is empty.
    const auto paintBand = [&] {
        XftDrawRect(draw, &face, 8, 128, kWidth - 8, 24);
        XftDrawRect(draw, &white, 8, 128, 12 * static_cast<int>(band.empty() ? 1 : band.size()), 24);
        put(mono, blue, 8, 128, band);
    };

    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        // A count above zero means more Expose events follow, so the full repaint waits for the
        // last.
        if (event.type == Expose && event.xexpose.count == 0) {
            XftDrawRect(draw, &face, 0, 0, kWidth, kHeight);
            put(text, black, 64, 8, "準備が出来たら、下のボタンを押してね！");
            put(text, black, 146, 38, "START");
            put(mono, black, 8, 96, kAlphabet);
            put(text, black, 88, 168, "掛かった時間：");
            put(text, black, 176, 168, "00.00");
            put(text, black, 224, 168, "秒");
            paintBand();
        } else if (event.type == KeyPress) {
            // A full band restarts: the first press turns 26 letters into "A", the next gives
            // "AB". The size before appending is the index of the next letter, so it stays within
            // 0 to 25.
            band = band.size() >= kAlphabet.size() ? std::string() : band;
            band += kAlphabet[band.size()];
            paintBand();
            // XNextEvent flushes only when its queue is empty; this sends the drawing even while
            // more keys wait.
            XFlush(display);
        }
    }
}
