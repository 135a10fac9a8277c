#pragma once

#include "XSession.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// The real program in a real X server under a window manager, driven by real key events and
// judged by what the screen shows: the fixture that every end-to-end test of both programs starts from.

using namespace std::chrono_literals;

const char* Program();
// The Windows build under Wine, whose X window includes the frame that Wine draws.
bool TargetIsWindows();
// Screenshots and standard errors go where the test command keeps them, never into the
// working folder.
std::string ArtifactPath(const std::string& name, const char* extension = ".ppm");
// Runs the program with its standard error in `errorFile` and `environment` (NAME, value pairs)
// added to its environment.
pid_t Launch(const std::string& errorFile, const std::vector<std::pair<const char*, const char*>>& environment = {});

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
std::ostream& operator<<(std::ostream& out, const ProcessState& state);

// Until the child ends, or `timeout`; once it has ended it is gone.
ProcessState WaitForExit(pid_t pid, std::chrono::milliseconds timeout);
// The child and, when it leads a group of its own, whatever it started, at once.
void Kill(pid_t pid);
std::string ReadFile(const std::string& path);

// How long a change takes to show on a loaded machine, at most: a key or a tick, then a repaint.
inline constexpr auto kChangeShows = 400ms;

// Client-area pixels of the window's design.
inline constexpr int kBandLeft = 8;
inline constexpr int kReferenceTop = 96;
inline constexpr int kBandTop = 128;
inline constexpr int kBandHeight = 24;
inline constexpr int kCell = 12; // one letter of the fixed-pitch alphabet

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
            // No picture while the window is gone, or not yet where it is said to be.
            const XSession::Image shot = x.Capture(window, client);
            if (shot.width < Px(336) || shot.height < Px(207))
                return false;
            background = shot.At(Px(330), Px(200));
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
        if (shot.width == 0)
            return pixels;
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
