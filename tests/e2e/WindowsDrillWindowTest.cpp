// The Windows program's own end-to-end tests under Wine: its dialog frame and taskbar window, the
// way it was started, and display scaling.
#include "DrillWindow.h"

#include <X11/keysym.h>

#include <algorithm>

namespace {

TEST_F(DrillWindowOnWindows, OnWindowsHasADialogFrameOwnedByTheTaskbarWindow)
{
    const XSession::Rect frame = x.FrameRect(window);
    EXPECT_EQ(frame.x, 192);
    EXPECT_EQ(frame.y, 107);
    const XSession::Rect outer = x.ClientRect(window);
    EXPECT_GT(client.y - outer.y, client.x - outer.x) << "no caption above the client area";

    const std::vector<long> motif = x.CardinalProperty(window, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 2u);
    constexpr long kResize = 2, kMinimize = 8, kMaximize = 16, kClose = 32;
    EXPECT_EQ(motif[1] & (kResize | kMinimize | kMaximize), 0) << "functions " << motif[1];
    EXPECT_NE(motif[1] & kClose, 0);

    // The form has no taskbar button of its own: its owner, the application's window, carries it
    // with the application's title.
    const std::vector<std::string> states = x.AtomProperty(window, "_NET_WM_STATE");
    EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR"), states.end());
    const std::vector<long> owner = x.CardinalProperty(window, "WM_TRANSIENT_FOR");
    ASSERT_EQ(owner.size(), 1u);
    EXPECT_EQ(x.StringProperty(static_cast<Window>(owner[0]), "_NET_WM_NAME"), "horunema");
    Save("01-start-up");
}

// As the program was started: maximized; or minimized, the application's taskbar button then
// showing the window at its first restore.
TEST_F(DrillWindowOnWindows, OnWindowsStartsMaximizedOrMinimizedAsAsked)
{
    const auto states = [&](Window w) { return x.AtomProperty(w, "_NET_WM_STATE"); };
    const auto has = [](const std::vector<std::string>& list, const char* state) {
        return std::find(list.begin(), list.end(), state) != list.end();
    };
    Stop();
    x.WatchFrames();
    pid = Launch(errorFile, {{"HORUNEMA_WINDOWS_START", "max"}});
    auto found = x.WaitForWindow("ホルネマ", 30s);
    ASSERT_TRUE(found) << "no window";
    // The window manager shows the window maximized, over the whole screen. Wine 8 leaves it so;
    // Wine 10, some 40 ms later, sets the window manager's hints anew from the window's style,
    // which has no maximize box, and openbox restores the window. That is Wine's doing, so what is
    // checked is the frame's first showing, which both versions give.
    const XSession::Rect screen = x.ScreenRect();
    const auto shownWhole = [&] {
        const std::vector<XSession::Rect> frames = x.FramesShown();
        return std::find(frames.begin(), frames.end(), screen) != frames.end();
    };
    EXPECT_TRUE(XSession::PollUntil(10s, shownWhole)) << "never shown over the whole screen";
    window = x.WaitForWindow("ホルネマ", 0ms).value_or(*found); // Wine may have replaced the X window
    Stop();

    pid = Launch(errorFile, {{"HORUNEMA_WINDOWS_START", "min"}});
    const auto application = x.WaitForWindow("horunema", 30s, XSession::Shown::Any);
    ASSERT_TRUE(application) << "no taskbar window";
    XSession::PollUntil(10s, [&] { return has(states(*application), "_NET_WM_STATE_HIDDEN"); });
    EXPECT_TRUE(has(states(*application), "_NET_WM_STATE_HIDDEN")) << "the application is not minimized";
    EXPECT_FALSE(x.WaitForWindow("ホルネマ", 0ms)) << "the window shows before the first restore";
    x.Activate(*application);
    found = x.WaitForWindow("ホルネマ", 30s);
    ASSERT_TRUE(found) << "the window did not show at the restore";
    window = *found;
}

// Display scaling on Windows, where each program reads Wine's LogPixels as it starts. Against the
// window at 96 ppi, the window at 150 % and 200 % sits where Windows puts a window that knows
// nothing of scaling, its client area is the design's scaled, the band grows a scaled cell a letter
// and the reference alphabet is drawn as much higher: drawn at that size, not 96-ppi pixels.
TEST_F(DrillWindowOnWindows, AtOneAndAHalfAndTwiceTheDensityTheDesignIsScaled)
{
    // The reference alphabet's ink, top row to bottom row.
    const auto inkHeight = [&] {
        const XSession::Image shot = Shot();
        int top = shot.height, bottom = -1;
        for (int y = Px(96); y < Px(120); ++y) {
            for (int px = Px(8); px < Px(320); ++px) {
                if (shot.At(px, y) != background) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return bottom + 1 - top;
    };
    // Wine draws the sides and the bottom of the frame alike at every density, and the caption as
    // high as the density's caption font, its last row a line of the face colour above the client.
    const auto clientTop = [&](const XSession::Rect& outer, int border) {
        const XSession::Image frame = x.Capture(outer);
        const int column = std::min(border + Px(300), frame.width - 1); // between the title and the close box
        const std::uint32_t caption = frame.At(column, border);
        int y = border;
        while (y < frame.height && frame.At(column, y) == caption)
            ++y;
        return outer.y + y + 1;
    };
    const XSession::Rect designed = x.ClientRect(window);
    const int border = (designed.width - 336) / 2;
    ASSERT_EQ(clientTop(designed, border), designed.y + designed.height - border - 207) << "the caption is not found";
    const int designedInk = inkHeight();
    ASSERT_GT(designedInk, 12) << "no reference alphabet";

    for (const int dpi : {144, 192}) {
        Stop();
        const std::string dpiText = std::to_string(dpi);
        ASSERT_NO_FATAL_FAILURE(Start({{"HORUNEMA_WINDOWS_DPI", dpiText.c_str()}}, dpi / 96.0)) << dpi;
        const XSession::Rect frame = x.FrameRect(window);
        EXPECT_EQ(frame.x, Px(192)) << dpi;
        EXPECT_EQ(frame.y, Px(107)) << dpi;
        const XSession::Rect outer = x.ClientRect(window);
        EXPECT_NEAR(outer.width - 2 * border, Px(336), 1) << dpi;
        EXPECT_NEAR(outer.y + outer.height - border - clientTop(outer, border), Px(207), 1) << dpi;
        EXPECT_NEAR(inkHeight(), designedInk * scale, designedInk * scale / 10) << dpi;
        Save("11-dpi-" + dpiText);

        x.Tap(XK_Return);
        ASSERT_TRUE(BandBecomes(kCell)) << dpi;
        for (unsigned long letter = XK_a; letter <= XK_m; ++letter)
            x.Tap(letter);
        EXPECT_TRUE(BandBecomes(13 * kCell)) << dpi;
        Save("11-dpi-" + dpiText + "-a-to-m");
    }
    // Back at 96 ppi, as the window was and as the tests after this one want it.
    Stop();
    ASSERT_NO_FATAL_FAILURE(Start({}));
    EXPECT_EQ(x.ClientRect(window), designed);
}

} // namespace
