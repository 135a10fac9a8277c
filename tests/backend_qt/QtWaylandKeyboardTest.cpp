// The keymap and layout as a Wayland compositor sends them, without a compositor.
#include "KeymapFile.h"
#include "backends/qt/QtWaylandKeyboard.h"

#include <gtest/gtest.h>

#include <wayland-client-protocol.h>

#include <fcntl.h>

#include <memory>

namespace {

constexpr std::size_t kUsQPlace = 24; // X keycode; AZERTY's A key

KeymapFile KeymapFileOfLayouts(const char* layouts)
{
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                             &xkb_context_unref);
    const xkb_rule_names names{"evdev", "pc105", layouts, "", ""};
    const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    return KeymapFileOf(keymap.get());
}

void Send(QtWaylandKeyboard& keyboard, const KeymapFile& file)
{
    keyboard.TakeKeymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file.fd, file.size);
}

// A two-layout keymap: the compositor says which is in use with the modifiers, before the keys.
TEST(QtWaylandKeyboard, TheGroupInUseChoosesTheLayout)
{
    QtWaylandKeyboard keyboard(nullptr);
    Send(keyboard, KeymapFileOfLayouts("us,fr"));
    EXPECT_EQ(keyboard.Letters()[kUsQPlace], 'Q');
    keyboard.TakeGroup(1);
    EXPECT_EQ(keyboard.Letters()[kUsQPlace], 'A');
    keyboard.TakeGroup(0);
    EXPECT_EQ(keyboard.Letters()[kUsQPlace], 'Q');
}

TEST(QtWaylandKeyboard, ANewKeymapReplacesTheLast)
{
    QtWaylandKeyboard keyboard(nullptr);
    Send(keyboard, KeymapFileOfLayouts("fr"));
    EXPECT_EQ(keyboard.Letters()[kUsQPlace], 'A');
    Send(keyboard, KeymapFileOfLayouts("gr"));
    EXPECT_EQ(keyboard.Letters()[kUsQPlace], 'Q') << "Greek counts the US places";
    keyboard.TakeGroup(3); // past the keymap's one layout: the compositor wraps it, and so does this
    EXPECT_EQ(keyboard.Letters()[kUsQPlace], 'Q');
}

// A keymap that cannot be read leaves the letters Qt reports, and takes nothing with it.
TEST(QtWaylandKeyboard, AKeymapThatCannotBeReadLeavesQtsLetters)
{
    const LetterKeys none{};
    const struct {
        const char* name;
        std::uint32_t format;
        KeymapFile file;
    } cases[] = {
        {"not a keymap", WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, KeymapFileOf("xkb_keymap { nonsense")},
        {"no keymap", WL_KEYBOARD_KEYMAP_FORMAT_NO_KEYMAP, KeymapFileOf("")},
        {"empty", WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, {KeymapFileOf("").fd, 0}},
    };
    for (const auto& keymap : cases) {
        QtWaylandKeyboard keyboard(nullptr);
        Send(keyboard, KeymapFileOfLayouts("fr"));
        keyboard.TakeKeymap(keymap.format, keymap.file.fd, keymap.file.size);
        EXPECT_EQ(keyboard.Letters(), none) << keymap.name;
        EXPECT_EQ(fcntl(keymap.file.fd, F_GETFD), -1) << keymap.name << ": the descriptor was left open";
    }
}

} // namespace
