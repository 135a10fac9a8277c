// The real program in a real X server under a window manager, driven by real key events and
// judged by what the screen shows.
#include "XSession.h"

#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <stdexcept>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const char* Program()
{
    const char* program = std::getenv("HORUNEMA_PROGRAM");
    return program ? program : "horunema";
}

// The Windows build under Wine, whose X window includes the frame that Wine draws.
bool TargetIsWindows()
{
    const char* target = std::getenv("HORUNEMA_E2E_TARGET");
    return target && std::string(target) == "windows";
}

// Screenshots and standard errors go where the test command keeps them, never into the
// working folder.
std::string ArtifactPath(const std::string& name, const char* extension = ".ppm")
{
    const char* folder = std::getenv("HORUNEMA_ARTIFACTS");
    if (!folder || !*folder)
        throw std::runtime_error("HORUNEMA_ARTIFACTS names no folder for the screenshots and standard errors");
    return std::string(folder) + "/" + (TargetIsWindows() ? "windows-" : "") + name + extension;
}

// Runs the program with its standard error in `errorFile` and `environment` (NAME, value pairs)
// added to its environment.
pid_t Launch(const std::string& errorFile, const std::vector<std::pair<const char*, const char*>>& environment = {})
{
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0); // a group of its own, so that a launcher's children end with it
        const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(error, STDERR_FILENO);
        for (const auto& [name, value] : environment)
            value ? setenv(name, value, 1) : unsetenv(name);
        execl(Program(), Program(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// How a child stands: still running, ended with an exit code, or killed by a signal.
struct ProcessState {
    enum class How { Running, Exited, Killed, Gone } how;
    int value = 0; // the exit code or the signal
    bool operator==(const ProcessState&) const = default;
};
constexpr ProcessState kRunning{ProcessState::How::Running};
constexpr ProcessState Exited(int code)
{
    return {ProcessState::How::Exited, code};
}

std::ostream& operator<<(std::ostream& out, const ProcessState& state)
{
    // clang-format off
    switch (state.how) {
    case ProcessState::How::Running: return out << "still runs";
    case ProcessState::How::Exited: return out << "exited with " << state.value;
    case ProcessState::How::Killed: return out << "was killed by signal " << state.value << " (" << strsignal(state.value) << ")";
    case ProcessState::How::Gone: return out << "is no child to wait for";
    }
    // clang-format on
    return out;
}

// Until the child ends, or `timeout`; once it has ended it is gone.
ProcessState WaitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    int status = 0;
    pid_t waited = 0;
    if (!XSession::PollUntil(timeout, [&] { return (waited = waitpid(pid, &status, WNOHANG)) != 0; }))
        return kRunning;
    if (waited < 0)
        return {ProcessState::How::Gone};
    if (WIFSIGNALED(status))
        return {ProcessState::How::Killed, WTERMSIG(status)};
    return Exited(WEXITSTATUS(status));
}

// The child and, when it leads a group of its own, whatever it started, at once.
void Kill(pid_t pid)
{
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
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

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// How long a change takes to show on a loaded machine, at most: a key or a tick, then a repaint.
constexpr auto kChangeShows = 400ms;

// Client-area pixels of the window's design.
constexpr int kBandLeft = 8;
constexpr int kReferenceTop = 96;
constexpr int kBandTop = 128;
constexpr int kBandHeight = 24;
constexpr int kCell = 12; // one letter of the fixed-pitch alphabet

class DrillWindow : public testing::Test {
protected:
    explicit DrillWindow(int qtScale = 1) : qtScale(qtScale) {}

    void SetUp() override
    {
        const std::string scaleFactor = std::to_string(qtScale);
        Start({{"QT_SCALE_FACTOR", scaleFactor.c_str()}}, qtScale);
    }

    void TearDown() override { Stop(); }

    using Environment = std::vector<std::pair<const char*, const char*>>;

    // Starts the program and waits until its window shows the design, drawn at `windowScale`
    // device pixels to the design's, and has the keyboard focus.
    void Start(const Environment& environment, double windowScale = 1)
    {
        scale = windowScale;
        // Generous: mutter and kwin take seconds to start on two loaded cores.
        ASSERT_TRUE(x.WaitForWindowManager(20s)) << "no window manager on " << std::getenv("DISPLAY");
        errorFile = ArtifactPath("stderr", ".txt");
        pid = Launch(errorFile, environment);
        const auto found = x.WaitForWindow("ホルネマ", 30s);
        if (!found)
            SaveScreen("no-window-screen");
        ASSERT_TRUE(found) << "no window; the program " << WaitForExit(pid, 0ms)
                           << "; standard error: " << ReadFile(errorFile);
        window = *found;
        // Mapped is not painted, and a loaded window manager (or Wine) may still move and
        // decorate it, Wine even replace it by another X window: wait until it stands still with
        // its hints, showing the designed alphabet on its own background.
        XSession::Rect previous{};
        client = {}; // a relaunch's window is judged on its own places only
        const bool settled = XSession::PollUntil(20s, [&] {
            if (const auto current = x.WaitForWindow("ホルネマ", 0ms))
                window = *current;
            previous = client;
            client = ClientArea();
            background = x.Capture(window, client).At(Px(330), Px(200));
            return client == previous && !x.CardinalProperty(window, "_MOTIF_WM_HINTS").empty() &&
                BandIsNear(26 * kCell, BandWidth());
        });
        if (!settled)
            SaveScreen("never-settled-screen");
        ASSERT_TRUE(settled) << "the window never settled showing its design; the band is " << BandWidth() << " px";
        ASSERT_TRUE(x.WaitForFocus(window, 5s)) << "the window never got the keyboard focus";
        x.TakeBells();
    }

    // Closes the program as a person would, by its close box; a kill only if that fails. Under
    // Wine a kill also leaves the session to clean up after it.
    void Stop()
    {
        if (pid > 0 && WaitForExit(pid, 0ms) == kRunning) {
            if (window)
                x.Close(window);
            if (WaitForExit(pid, 5s) == kRunning)
                Kill(pid);
        }
        pid = -1;
        window = 0;
    }

    // The client area on screen. Wine's dialog frame has equal borders left, right and below,
    // and the caption above.
    XSession::Rect ClientArea()
    {
        XSession::Rect area = x.ClientRect(window);
        if (TargetIsWindows()) {
            const int border = (area.width - Px(336)) / 2;
            area = {area.x + border, area.y + area.height - Px(207) - border, Px(336), Px(207)};
        }
        return area;
    }

    // The window as it is on screen now: Wine has been seen to move and redecorate it after it
    // first showed its design.
    XSession::Image Shot() { return x.Capture(window, ClientArea()); }

    // A design length in the window's device pixels, rounded as the programs round.
    int Px(double design) const { return static_cast<int>(std::lround(design * scale)); }

    // How far the white band under the reference line reaches, in device pixels from its left edge.
    int BandWidth() { return BandWidth(Shot()); }
    int BandWidth(const XSession::Image& shot) const
    {
        if (shot.width == 0)
            return 0;
        int right = Px(kBandLeft) - 1;
        for (int y = Px(kBandTop); y < Px(kBandTop + kBandHeight); ++y) {
            for (int px = Px(kBandLeft); px < shot.width; ++px) {
                if (shot.At(px, y) != background && px > right)
                    right = px;
            }
        }
        return right + 1 - Px(kBandLeft);
    }

    // Whether a band `seen` device pixels wide is `width` design pixels scaled. Exact at the design's
    // size and Qt's whole scales; Windows' faces, hinted at another size, may round a cell apart.
    bool BandIsNear(int width, int seen) const
    {
        const int tolerance = TargetIsWindows() && scale != 1 ? 2 : 0;
        return std::abs(seen - Px(width)) <= tolerance;
    }

    std::vector<std::uint32_t> TimeText()
    {
        const XSession::Image shot = Shot();
        std::vector<std::uint32_t> pixels;
        for (int y = Px(166); y < Px(182); ++y) {
            for (int px = Px(170); px < Px(280); ++px)
                pixels.push_back(shot.At(px, y));
        }
        return pixels;
    }

    // Polls until the band is `width` wide; the program repaints a little after the key.
    ::testing::AssertionResult BandBecomes(int width)
    {
        int seen = 0;
        XSession::PollUntil(5s, [&] { // generous for a loaded machine
            seen = BandWidth();
            return BandIsNear(width, seen);
        });
        return BandIs(width, seen);
    }

    // Polls until the band holds the first `letters` letters of the alphabet, each under its own in
    // the reference line: as wide as they are, and with the reference's ink, cell for cell. So an
    // empty band (one blank wide) is told from a band holding A.
    ::testing::AssertionResult BandShows(int letters)
    {
        const int width = std::max(letters, 1) * kCell;
        int seen = 0;
        bool inked = false;
        XSession::PollUntil(5s, [&] {
            const XSession::Image shot = Shot();
            seen = BandWidth(shot);
            inked = HasReferenceInk(shot, letters, width);
            return BandIsNear(width, seen) && inked;
        });
        if (BandIsNear(width, seen) && !inked)
            return WrongBand() << "the band is " << seen << " px wide but does not hold the reference's first "
                               << letters << " letters";
        return BandIs(width, seen);
    }

    // Whether the band's first `width` design pixels carry the reference line's ink over its first
    // `letters` cells and none after them: the same face and size, blue on white below black on
    // the window's background.
    bool HasReferenceInk(const XSession::Image& shot, int letters, int width) const
    {
        if (shot.width == 0)
            return false;
        constexpr std::uint32_t kBandBackground = 0xFFFFFF;
        for (int y = 0; y < Px(kBandHeight); ++y) {
            for (int px = Px(kBandLeft); px < Px(kBandLeft + width); ++px) {
                const bool reference =
                    px < Px(kBandLeft + letters * kCell) && shot.At(px, Px(kReferenceTop) + y) != background;
                if ((shot.At(px, Px(kBandTop) + y) != kBandBackground) != reference)
                    return false;
            }
        }
        return true;
    }

    // After a key that must change nothing, watches for as long as the program takes to show a
    // change if it made one.
    ::testing::AssertionResult BandStays(int width)
    {
        int seen = BandWidth();
        XSession::PollUntil(kChangeShows, [&] {
            seen = BandWidth();
            return !BandIsNear(width, seen);
        });
        return BandIs(width, seen);
    }

    ::testing::AssertionResult BandIs(int width, int seen)
    {
        if (BandIsNear(width, seen))
            return ::testing::AssertionSuccess();
        return WrongBand() << "band is " << seen << " px, expected " << Px(width);
    }

    // A wrong band leaves the window and the whole screen as they were, for the next look.
    ::testing::AssertionResult WrongBand()
    {
        Save("wrong-band");
        SaveScreen("wrong-band-screen");
        return ::testing::AssertionFailure();
    }

    void Save(const std::string& name) { Shot().SavePpm(ArtifactPath(name)); }
    void SaveScreen(const std::string& name) { x.Capture(x.ScreenRect()).SavePpm(ArtifactPath(name)); }

    void TypeAlphabet()
    {
        for (unsigned long letter = XK_a; letter <= XK_z; ++letter)
            x.Tap(letter);
        ASSERT_TRUE(BandBecomes(26 * kCell));
    }

    const int qtScale; // Qt's device pixel ratio
    double scale = 1; // the window's device pixels to the design's
    XSession x;
    std::string errorFile;
    pid_t pid = -1;
    Window window = 0;
    XSession::Rect client{};
    std::uint32_t background = 0;
};

// A test of one program only is skipped before the program starts.
class DrillWindowOnLinux : public DrillWindow {
protected:
    explicit DrillWindowOnLinux(int scale = 1) : DrillWindow(scale) {}

    void SetUp() override
    {
        if (TargetIsWindows())
            GTEST_SKIP() << "a Linux desktop's concern";
        DrillWindow::SetUp();
    }
};

class DrillWindowOnWindows : public DrillWindow {
protected:
    void SetUp() override
    {
        if (!TargetIsWindows())
            GTEST_SKIP() << "the Windows build's concern";
        DrillWindow::SetUp();
    }
};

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

TEST_F(DrillWindowOnLinux, ClosedByTheWindowManagerDuringARunEndsTheProgramWithZero)
{
    x.Tap(XK_Return);
    ASSERT_TRUE(BandBecomes(kCell));
    x.CloseByWindowManager(window);
    EXPECT_EQ(WaitForExit(pid, 5s), Exited(0));
    pid = -1;
}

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

TEST_F(DrillWindow, AWholeRunFromTheKeyboard)
{
    // Before START the letters go to the button.
    const auto designedTime = TimeText();
    x.Tap(XK_a);
    x.Tap(XK_b);
    EXPECT_TRUE(BandStays(26 * kCell));
    EXPECT_EQ(TimeText(), designedTime);

    x.Tap(XK_Return);
    ASSERT_TRUE(BandShows(0));
    EXPECT_EQ(x.TakeBells(), 1);
    Save("02-started");

    for (unsigned long letter = XK_a; letter <= XK_m; ++letter) {
        x.Tap(letter);
        ASSERT_TRUE(BandShows(static_cast<int>(letter - XK_a + 1))) << "after " << static_cast<char>(letter);
    }
    for (const unsigned long wrong : {XK_a, XK_z, XK_Escape, XK_Left, XK_space, XK_Tab, XK_Return, XK_F5})
        x.Tap(wrong);
    EXPECT_TRUE(BandStays(13 * kCell));
    x.Tap(XK_N, {XK_Shift_L}); // upper case counts alike
    ASSERT_TRUE(BandShows(14));

    // The clock runs: the time text changes while the letters are typed.
    const auto during = TimeText();
    EXPECT_TRUE(XSession::PollUntil(kChangeShows, [&] { return TimeText() != during; }));
    Save("03-running");

    for (unsigned long letter = XK_o; letter <= XK_z; ++letter)
        x.Tap(letter);
    ASSERT_TRUE(BandShows(26)); // Z's repaint shows its time too
    const auto finished = TimeText();
    EXPECT_FALSE(XSession::PollUntil(kChangeShows, [&] { return TimeText() != finished; }))
        << "the clock did not stop after Z";
    EXPECT_NE(finished, designedTime);
    Save("04-finished");

    x.Tap(XK_Return);
    ASSERT_TRUE(BandShows(0));
    EXPECT_EQ(x.TakeBells(), 1);
}

// What a screen reader's probe in the same Wine session wrote, line by line.
struct ProbeLog {
    struct Child {
        std::string kind; // a window of its own, or a part of the form's
        long role;
        std::string name;
    };
    std::vector<std::vector<Child>> trees; // each listing, the first before START
    std::vector<std::string> live; // the names of the live-region events
    std::vector<std::string> named; // the names of the name-change events
    std::vector<std::size_t> treeAfterLive; // the index of the listing made after each live-region event

    explicit ProbeLog(const std::string& text)
    {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line == "tree") {
                trees.emplace_back();
            } else if ((line.starts_with("child ") || line.starts_with("window ")) && !trees.empty()) {
                const std::size_t role = line.find(' ') + 1, space = line.find(' ', role);
                trees.back().push_back(
                    {line.substr(0, role - 1), std::stol(line.substr(role, space - role)), line.substr(space + 1)});
            } else if (line.starts_with("live ")) {
                live.push_back(line.substr(5));
                treeAfterLive.push_back(trees.size());
            } else if (line.starts_with("name ")) {
                named.push_back(line.substr(5));
            }
        }
    }
};

// A screen reader meets the window as Active Accessibility shows it to another process: the
// labels by their text beside START, and during a run one event naming each letter as it counts,
// none for a wrong key, and at Z one holding the time the window shows.
TEST_F(DrillWindowOnWindows, OnWindowsAScreenReaderReadsTheLabelsAndHearsTheRun)
{
    const std::string logFile = ArtifactPath("screen-reader", ".txt");
    std::remove(logFile.c_str());
    std::string windowsPath = "Z:" + logFile;
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    const pid_t probe = fork();
    if (probe == 0) {
        const char* run = std::getenv("HORUNEMA_WINE_RUN");
        const char* exe = std::getenv("HORUNEMA_SCREEN_READER_PROBE");
        execl(run, run, exe, windowsPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_TRUE(XSession::PollUntil(30s, [&] { return ReadFile(logFile).find("ready\n") != std::string::npos; }))
        << "the probe never got ready: " << ReadFile(logFile);

    x.Tap(XK_Return);
    ASSERT_TRUE(BandBecomes(kCell));
    for (unsigned long letter = XK_a; letter <= XK_m; ++letter) {
        x.Tap(letter);
        ASSERT_TRUE(BandBecomes(static_cast<int>(letter - XK_a + 1) * kCell));
    }
    // Until the probe has handled `count` announcements, with the listing after the last.
    const auto handled = [&](std::size_t count) {
        return XSession::PollUntil(10s, [&] {
            const ProbeLog log(ReadFile(logFile));
            return log.live.size() >= count && log.trees.size() > log.treeAfterLive[count - 1] &&
                log.trees[log.treeAfterLive[count - 1]].size() == 7;
        });
    };
    // The listing after M is made before another key could change the progress line.
    EXPECT_TRUE(handled(14)) << ReadFile(logFile);
    for (const unsigned long wrong : {XK_a, XK_z, XK_Escape, XK_space, XK_Tab, XK_F5})
        x.Tap(wrong);
    EXPECT_TRUE(BandStays(13 * kCell));
    for (unsigned long letter = XK_n; letter <= XK_z; ++letter)
        x.Tap(letter);
    ASSERT_TRUE(BandBecomes(26 * kCell));
    const bool heardTheEnd = handled(27);
    Save("11-screen-reader-finished");
    Stop();
    const ProcessState probeEnded = WaitForExit(probe, 10s);
    if (probeEnded == kRunning)
        Kill(probe);
    EXPECT_EQ(probeEnded, Exited(0)) << "the probe did not end with the window";
    const ProbeLog log(ReadFile(logFile));
    ASSERT_TRUE(heardTheEnd) << "no event at Z: " << ReadFile(logFile);

    // START is the button's own window, whose role Windows gives (Wine's is a plain client area).
    // Each label as static text (ROLE_SYSTEM_STATICTEXT, 41) named by its caption.
    const std::vector<std::pair<std::string, std::string>> before = {
        {"child 41", "準備が出来たら、下のボタンを押してね！"},
        {"child 41", "00.00"},
        {"child 41", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"child 41", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"child 41", "掛かった時間："},
        {"child 41", "秒"},
        {"window", "START"},
    };
    ASSERT_FALSE(log.trees.empty());
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& child : log.trees.front())
        seen.emplace_back(child.kind == "window" ? child.kind : child.kind + " " + std::to_string(child.role),
                          child.name);
    EXPECT_EQ(seen, before) << "before START";

    // 開始, A to Y, and the end with the time.
    std::vector<std::string> expected = {"開始"};
    for (char letter = 'A'; letter < 'Z'; ++letter)
        expected.emplace_back(1, letter);
    ASSERT_EQ(log.live.size(), expected.size() + 1) << ReadFile(logFile);
    EXPECT_EQ(std::vector<std::string>(log.live.begin(), log.live.end() - 1), expected);
    EXPECT_EQ(log.named, std::vector<std::string>{}) << "a name change says again what the live region says";
    const std::string& end = log.live.back();
    const std::string prefix = "Z 終了。掛かった時間 ", suffix = " 秒";
    ASSERT_TRUE(end.starts_with(prefix) && end.ends_with(suffix)) << end;
    const std::string said = end.substr(prefix.size(), end.size() - prefix.size() - suffix.size());

    // Read during the run: after M the progress label holds A to M; after Z the time label holds
    // the time said.
    const auto treeAt = [&](std::size_t event) -> const std::vector<ProbeLog::Child>& {
        return log.trees.at(log.treeAfterLive.at(event));
    };
    ASSERT_GE(treeAt(13).size(), 4u);
    EXPECT_EQ(treeAt(13)[3].name, "ABCDEFGHIJKLM");
    const auto& last = treeAt(log.live.size() - 1);
    ASSERT_GE(last.size(), 4u);
    EXPECT_EQ(last[3].name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(last[1].name.substr(last[1].name.find_first_not_of(' ')), said);
    EXPECT_NE(said, "0.00");
}

// Another program takes the focus during a run and gives it back: START is disabled, so the
// window itself must take the keys again, Space included, which a window without the focus would
// pass to the system as a system key.
TEST_F(DrillWindow, AfterSwitchingAwayAndBackDuringARunTheKeysStillCount)
{
    x.Tap(XK_Return);
    ASSERT_TRUE(BandBecomes(kCell));
    for (unsigned long letter = XK_a; letter <= XK_m; ++letter)
        x.Tap(letter);
    ASSERT_TRUE(BandBecomes(13 * kCell));

    const Window other = x.OpenWindow("another program");
    ASSERT_TRUE(x.WaitForWindow("another program", 5s)) << "the other window was not managed";
    x.Activate(other);
    ASSERT_TRUE(x.WaitForFocus(other, 5s)) << "the other window never got the focus";
    x.Activate(window);
    ASSERT_TRUE(x.WaitForFocus(window, 5s)) << "the focus never came back";
    x.TakeBells();

    x.Tap(XK_space);
    for (unsigned long letter = XK_n; letter <= XK_z; ++letter)
        x.Tap(letter);
    EXPECT_TRUE(BandBecomes(26 * kCell));
    EXPECT_EQ(x.TakeBells(), 0);
    Save("10-after-switching-back");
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

TEST_F(DrillWindow, AfterAFinishTabSendsTheKeysToStart)
{
    x.Tap(XK_Return);
    ASSERT_TRUE(BandBecomes(kCell));
    TypeAlphabet();
    // The window keeps the focus: the key after Z in the code table, the left Super key, counts.
    x.Tap(XK_Super_L);
    ASSERT_TRUE(BandBecomes(27 * kCell));

    x.Tap(XK_Tab);
    x.Tap(XK_Super_R);
    EXPECT_TRUE(BandStays(27 * kCell));
    Save("05-start-focused");
    x.Tap(XK_space);
    EXPECT_TRUE(BandBecomes(kCell));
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

TEST_F(DrillWindow, AltF4DuringARunEndsTheProgramWithZero)
{
    x.Tap(XK_Return);
    ASSERT_TRUE(BandBecomes(kCell));
    x.Tap(XK_a);
    ASSERT_TRUE(BandShows(1));
    x.Tap(XK_F4, {XK_Alt_L});
    EXPECT_EQ(WaitForExit(pid, 5s), Exited(0));
    pid = -1;
}

// Another client destroys the window, as `xdotool windowclose` does: the program ends as when its
// window closes.
TEST_F(DrillWindowOnLinux, AWindowDestroyedByAnotherClientEndsTheProgramWithZero)
{
    x.Tap(XK_Return);
    ASSERT_TRUE(BandBecomes(kCell));
    x.Destroy(window);
    EXPECT_EQ(WaitForExit(pid, 5s), Exited(0));
    pid = -1;
}

TEST_F(DrillWindowOnLinux, TheSessionEndingEndsTheProgramWithZero)
{
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, 5s), Exited(0));
    pid = -1;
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
