// The harness itself: what it leaves of the X server it ran on, and a picture that came back empty.
#include "XSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <X11/Xlib.h> // last: its macros clash with GoogleTest's names

namespace {

bool ServerAutoRepeats()
{
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        throw std::runtime_error("no X display");
    XKeyboardState keyboard{};
    XGetKeyboardControl(display.get(), &keyboard);
    return keyboard.global_auto_repeat == AutoRepeatModeOn;
}

// A developer's own display keeps the auto-repeat it had; while the session types, keys do not
// repeat.
TEST(XSessionOnTheServer, GivesAutoRepeatBackAsItFoundIt)
{
    for (const bool repeating : {true, false}) {
        {
            const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
            ASSERT_TRUE(display) << "no X display";
            repeating ? XAutoRepeatOn(display.get()) : XAutoRepeatOff(display.get());
        }
        {
            const XSession session;
            EXPECT_FALSE(ServerAutoRepeats()) << "while the session runs";
        }
        EXPECT_EQ(ServerAutoRepeats(), repeating) << "after the session";
    }
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    XAutoRepeatOn(display.get()); // as Xvfb starts
}

// A window that went away before its capture leaves an empty picture: reading it fails the test
// that reads it, instead of reading past the end.
TEST(XSessionPicture, HasNoPixelOutsideItself)
{
    const XSession::Image empty;
    EXPECT_THROW(empty.At(0, 0), std::out_of_range);
    const XSession::Image two{2, 1, {0x000000, 0xFFFFFF}};
    EXPECT_EQ(two.At(1, 0), 0xFFFFFFu);
    EXPECT_THROW(two.At(2, 0), std::out_of_range);
    EXPECT_THROW(two.At(0, 1), std::out_of_range);
    EXPECT_THROW(two.At(-1, 0), std::out_of_range);
}

} // namespace
