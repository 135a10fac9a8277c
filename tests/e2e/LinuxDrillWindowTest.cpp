// The Linux program's own end-to-end tests: its frame under each window manager, keyboard
// layouts, a storm of keys, scale, locale, desktops and the ways it ends.
#include "DrillWindow.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>

namespace {

// What a fixed dialog with a close box only may do: be moved and closed, and what a caption's own
// menu adds everywhere without a button (roll up, keep above or below, another desktop).
const std::vector<std::string> kCloseOnly = {
    "_NET_WM_ACTION_MOVE",  "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_SHADE",     "_NET_WM_ACTION_CHANGE_DESKTOP",
    "_NET_WM_ACTION_ABOVE", "_NET_WM_ACTION_BELOW", "_OB_WM_ACTION_UNDECORATE",
};

// What a window manager grants every such window whatever it asks, as its sources show: openbox
// lets only menus and toolbars go without minimize and offers every dialog full screen (which the
// window refuses); kwin lets every window that takes the keyboard be minimized, from kwin 6
// (Debian 13) offers every dialog full screen whatever its size, as openbox does, and reads no
// Motif function but close.
std::vector<std::string> GrantedWhateverTheWindowAsks(const std::string& manager)
{
    if (manager == "Openbox")
        return {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_FULLSCREEN"};
    if (manager == "KWin")
        return {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_FULLSCREEN"};
    return {};
}

// Resident set size in kilobytes, from /proc.
long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

TEST_F(DrillWindowOnLinux, SitsAtItsDesignedPlaceWithAFixedSizeAndOnlyACloseButton)
{
    // The frame the window manager shows: mutter's frame window also holds invisible borders.
    const XSession::Rect client = x.ClientRect(window);
    const std::vector<long> extents = x.CardinalProperty(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_EQ(client.x - extents[0], 192);
    EXPECT_EQ(client.y - extents[2], 107);
    EXPECT_EQ(client.width, 336);
    EXPECT_EQ(client.height, 207);

    const std::vector<long> hints = x.CardinalProperty(window, "WM_NORMAL_HINTS");
    ASSERT_GE(hints.size(), 9u);
    constexpr long kMinSize = 1L << 4, kMaxSize = 1L << 5;
    EXPECT_TRUE((hints[0] & kMinSize) && (hints[0] & kMaxSize));
    EXPECT_EQ(hints[5], 336); // minimum = maximum: not resizable
    EXPECT_EQ(hints[6], 207);
    EXPECT_EQ(hints[7], 336);
    EXPECT_EQ(hints[8], 207);

    const std::vector<long> motif = x.CardinalProperty(window, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    constexpr long kMinimize = 8, kMaximize = 16, kClose = 32, kMenu = 16;
    EXPECT_EQ(motif[1] & (kMinimize | kMaximize), 0) << "functions " << motif[1];
    EXPECT_NE(motif[1] & kClose, 0);
    EXPECT_EQ(motif[2] & kMenu, 0) << "decorations " << motif[2];
    const std::vector<std::string> types = x.AtomProperty(window, "_NET_WM_WINDOW_TYPE");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types[0], "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_FALSE(x.CardinalProperty(window, "WM_TRANSIENT_FOR").empty()) << "owned by no window";

    const std::string manager = x.WindowManagerName();
    const std::vector<std::string> granted = GrantedWhateverTheWindowAsks(manager);
    for (const std::string& action : x.AtomProperty(window, "_NET_WM_ALLOWED_ACTIONS")) {
        EXPECT_TRUE(std::find(kCloseOnly.begin(), kCloseOnly.end(), action) != kCloseOnly.end() ||
                    std::find(granted.begin(), granted.end(), action) != granted.end())
            << manager << " allows " << action;
    }

    const std::string wmClass = x.StringProperty(window, "WM_CLASS");
    EXPECT_EQ(wmClass.substr(wmClass.find('\0') + 1), std::string("horunema\0", 9));
    EXPECT_EQ(x.StringProperty(window, "_NET_WM_ICON_NAME"), "horunema");
    EXPECT_FALSE(x.CardinalProperty(window, "_NET_WM_ICON").empty());
    Save("01-start-up");
}

// Asked by the window manager's menu, a pager or a key, the window stays as designed.
TEST_F(DrillWindowOnLinux, RefusesFullScreenAndMaximize)
{
    const XSession::Rect designed = x.ClientRect(window);
    for (const char* state : {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT"}) {
        x.AskForState(window, state);
        // The window manager has acted on the request once it answers the next one (kwin answers
        // none: there the poll may look before kwin has acted).
        ASSERT_TRUE(x.WaitForWindowManager(5s));
        std::vector<std::string> states;
        const bool restored = XSession::PollUntil(5s, [&] {
            states = x.AtomProperty(window, "_NET_WM_STATE");
            return std::find(states.begin(), states.end(), state) == states.end() && x.ClientRect(window) == designed;
        });
        EXPECT_TRUE(restored) << state << " stuck; the client area is " << x.ClientRect(window).width << " x "
                              << x.ClientRect(window).height;
    }
    EXPECT_TRUE(BandBecomes(26 * kCell));
}

// However the window goes during a run, the program ends with 0: the window manager closing it as
// its close box does, another client destroying it as `xdotool windowclose` does, or the session
// ending.
TEST_F(DrillWindowOnLinux, HoweverTheWindowGoesDuringARunTheProgramEndsWithZero)
{
    const struct {
        const char* how;
        std::function<void()> end;
    } ways[] = {
        {"closed by the window manager", [&] { x.CloseByWindowManager(window); }},
        {"destroyed by another client", [&] { x.Destroy(window); }},
        {"the session ending", [&] { kill(pid, SIGTERM); }},
    };
    for (const auto& way : ways) {
        if (pid < 0) {
            ASSERT_NO_FATAL_FAILURE(Start({})) << way.how;
        }
        x.Tap(XK_Return);
        ASSERT_TRUE(BandBecomes(kCell)) << way.how;
        way.end();
        EXPECT_EQ(WaitForExit(pid, 5s), Exited(0)) << way.how;
        pid = -1;
    }
}

// The locale of the people the window speaks to names the faces in Japanese; the window must not
// change for it, to the pixel.
TEST_F(DrillWindowOnLinux, TheJapaneseLocaleShowsTheSameWindowAsC)
{
    Stop();
    XSession::Image shots[2];
    const char* locales[] = {"C.UTF-8", "ja_JP.UTF-8"};
    for (int i = 0; i < 2; ++i) {
        Start({{"LANG", locales[i]}, {"LC_ALL", locales[i]}});
        shots[i] = Shot();
        Save(std::string("08-locale-") + locales[i]);
        Stop();
    }
    ASSERT_EQ(shots[0].width, shots[1].width);
    ASSERT_EQ(shots[0].height, shots[1].height);
    int differing = 0;
    for (std::size_t i = 0; i < shots[0].pixels.size(); ++i)
        differing += shots[0].pixels[i] != shots[1].pixels[i];
    EXPECT_EQ(differing, 0) << "pixels that differ between the locales";
}

// Debian installs GTK's platform theme with Qt; on a GNOME desktop the drill starts without it.
TEST_F(DrillWindowOnLinux, OnAGnomeDesktopStartsWithoutGtk)
{
    ASSERT_TRUE(std::ifstream("/usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so").good())
        << "GTK's platform theme is not installed here";
    Stop();
    Start({{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}});
    const std::string maps = ReadFile("/proc/" + std::to_string(pid) + "/maps");
    EXPECT_EQ(maps.find("libgtk-3"), std::string::npos);
}

// Layouts whose letter keys carry no Latin letters, chosen while the drill runs: typed by their
// places on the US layout, the letters count, whatever symbol the layout puts there (on Greek the
// Q key gives ";", on Hebrew Q and W give "/" and "'").
TEST_F(DrillWindowOnLinux, OnGreekAndHebrewKeyboardsTheLettersCountByTheirUsPlaces)
{
    std::vector<unsigned> usPlaces;
    for (unsigned long letter = XK_a; letter <= XK_z; ++letter)
        usPlaces.push_back(x.KeycodeOf(letter));
    struct Restore {
        ~Restore() { std::system("setxkbmap us"); }
    } restore;
    for (const char* layout : {"gr", "il"}) {
        ASSERT_EQ(std::system((std::string("setxkbmap ") + layout).c_str()), 0) << layout;
        x.Tap(XK_Return);
        ASSERT_TRUE(BandBecomes(kCell)) << layout;
        for (const unsigned keycode : usPlaces)
            x.TapKeycode(keycode);
        EXPECT_TRUE(BandBecomes(26 * kCell)) << layout;
        Save(std::string("09-layout-") + layout);
    }
}

// The program under a storm of real keys: modifiers, dialog keys, held keys, function keys.
// Window-manager bindings (Alt with F4, Tab, Escape or Space; Ctrl+Alt) are left out: they act on
// the window, not on the drill. So modifiers are tapped, never held across other keys.
TEST_F(DrillWindowOnLinux, SurvivesTenThousandRandomKeysAndThenRunsCleanly)
{
    std::vector<unsigned long> keys = {XK_Return, XK_Tab,     XK_space,     XK_Left,   XK_Right, XK_Up,
                                       XK_Down,   XK_Escape,  XK_BackSpace, XK_Delete, XK_Home,  XK_F1,
                                       XK_F2,     XK_F5,      XK_F12,       XK_1,      XK_0,     XK_bracketleft,
                                       XK_comma,  XK_Shift_L, XK_Control_L, XK_Alt_L,  XK_KP_5,  XK_KP_Enter};
    for (unsigned long letter = XK_a; letter <= XK_z; ++letter)
        keys.push_back(letter);
    const auto isModifier = [](unsigned long key) {
        return key == XK_Shift_L || key == XK_Control_L || key == XK_Alt_L;
    };
    const auto takesAlt = [&](unsigned long key) {
        return key != XK_F4 && key != XK_Tab && key != XK_Escape && key != XK_space && !isModifier(key);
    };
    std::mt19937 random(20261218);
    const long residentBefore = ResidentKilobytes(pid);
    std::vector<unsigned long> held;
    for (int i = 0; i < 10'000; ++i) {
        const unsigned long key = keys[random() % keys.size()];
        const unsigned roll = random() % 16;
        if (roll == 0 && held.size() < 3 && !isModifier(key)) {
            x.Press(key);
            held.push_back(key);
        } else if (roll == 1 && !held.empty()) {
            x.Release(held.back());
            held.pop_back();
        } else if (roll == 2) {
            x.Tap(key, {XK_Shift_L});
        } else if (roll == 3 && !isModifier(key)) {
            x.Tap(key, {XK_Control_L});
        } else if (roll == 4 && takesAlt(key)) {
            x.Tap(key, {XK_Alt_L});
        } else {
            x.Tap(key);
        }
        ASSERT_EQ(WaitForExit(pid, 0ms), kRunning) << "after " << i << " keys";
    }
    for (const unsigned long key : held)
        x.Release(key);
    ASSERT_TRUE(x.WaitForFocus(window, 1s)) << "the storm took the focus away";

    // Whatever state the storm left: A to Z ends any run in progress, Enter starts a fresh one.
    for (unsigned long letter = XK_a; letter <= XK_z; ++letter)
        x.Tap(letter);
    x.Tap(XK_Return);
    ASSERT_TRUE(BandBecomes(kCell));
    TypeAlphabet();
    // Every key of the storm has been handled by now.
    ASSERT_EQ(WaitForExit(pid, 0ms), kRunning);
    EXPECT_FALSE(x.WaitForWindow("horunema", 0ms)) << "an error box is open";
    Save("07-after-the-storm");
    const long residentAfter = ResidentKilobytes(pid);
    RecordProperty("resident_kb_before", std::to_string(residentBefore));
    RecordProperty("resident_kb_after", std::to_string(residentAfter));
    std::printf("resident set: %ld kB before the storm, %ld kB after\n", residentBefore, residentAfter);
}

class ScaledDrillWindow : public DrillWindowOnLinux {
protected:
    ScaledDrillWindow() : DrillWindowOnLinux(2) {}
};

TEST_F(ScaledDrillWindow, AtScaleTwoTheWholeLayoutKeepsItsProportions)
{
    const XSession::Rect client = x.ClientRect(window);
    EXPECT_EQ(client.width, 2 * 336);
    EXPECT_EQ(client.height, 2 * 207);
    x.Tap(XK_Return);
    ASSERT_TRUE(BandBecomes(kCell));
    for (unsigned long letter = XK_a; letter <= XK_j; ++letter)
        x.Tap(letter);
    ASSERT_TRUE(BandBecomes(10 * kCell));

    // Every line of the design is drawn within the window, none cut at its right edge.
    const XSession::Image shot = Shot();
    Save("06-scale-2");
    const struct {
        const char* what;
        int top, height;
    } lines[] = {{"instruction", 8, 12}, {"reference", 96, 24}, {"time", 168, 12}};
    for (const auto& line : lines) {
        int left = shot.width, right = -1;
        for (int y = line.top * 2; y < (line.top + line.height) * 2; ++y) {
            for (int px = 0; px < shot.width; ++px) {
                if (shot.At(px, y) != background) {
                    left = std::min(left, px);
                    right = std::max(right, px);
                }
            }
        }
        EXPECT_GT(left, 0) << line.what;
        EXPECT_LT(right, shot.width - 1) << line.what;
    }
}

// Whatever keeps the window system from starting, the program says so in its own words and exits
// with 1, rather than Qt aborting.
TEST(DrillWithoutAWindowSystem, ReportsAnApplicationErrorAndExitsWithOne)
{
    if (TargetIsWindows())
        GTEST_SKIP() << "a Linux desktop's concern";
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> environment; // a null value unsets
        const char* message;
    } cases[] = {
        {"no-display", {{"DISPLAY", ":4242"}}, "ディスプレイ \":4242\" に接続できません"},
        {"wayland-without-compositor",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "horunema-none"}},
         "ウィンドウ システム \"wayland\" を開始できません"},
        {"platform-without-plugin",
         {{"QT_QPA_PLATFORM", "horunema-none"}},
         "ウィンドウ システム \"horunema-none\" を開始できません"},
        // A Wayland session without XWayland: the drill goes to Wayland, whose compositor is gone.
        {"wayland-session-without-xwayland",
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", "horunema-none"}},
         "ウィンドウ システム \"wayland\" を開始できません"},
    };
    for (const auto& failure : cases) {
        const std::string errorFile = ArtifactPath(failure.name, ".txt");
        const pid_t pid = Launch(errorFile, failure.environment);
        const ProcessState ended = WaitForExit(pid, 10s);
        if (ended == kRunning)
            Kill(pid);
        EXPECT_EQ(ended, Exited(1)) << failure.name;
        const std::string said = ReadFile(errorFile);
        EXPECT_NE(said.find(std::string("アプリケーション エラー: ") + failure.message + "\n"), std::string::npos)
            << failure.name << ": " << said;
    }
}

} // namespace
