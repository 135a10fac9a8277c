// Every keyboard layout that xkeyboard-config ships, built with libxkbcommon as the X server
// builds it, and again from its text as a Wayland compositor sends it: typing A to Z on it, as its
// keys are labelled (or by the US places where it has no Latin letters), plain, with Shift and with
// Caps Lock, must count as A to Z.
#include "KeymapFile.h"
#include "backends/qt/QtKeyMap.h"
#include "backends/qt/QtWaylandKeyboard.h"

#include <gtest/gtest.h>

#include <QtGui/private/qxkbcommon_p.h>
#include <wayland-client-protocol.h>

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Layout {
    std::string layout;
    std::string variant;
    std::string Name() const { return variant.empty() ? layout : layout + "(" + variant + ")"; }
};

// The layouts and variants of the rules' list.
std::vector<Layout> ShippedLayouts()
{
    std::ifstream list("/usr/share/X11/xkb/rules/evdev.lst");
    std::vector<Layout> layouts;
    std::string line, section;
    while (std::getline(list, line)) {
        if (line.rfind("! ", 0) == 0) {
            section = line.substr(2);
            continue;
        }
        std::istringstream fields(line);
        std::string name, layout;
        if (!(fields >> name))
            continue;
        if (section == "layout")
            layouts.push_back({name, ""});
        else if (section == "variant" && fields >> layout && layout.back() == ':')
            layouts.push_back({layout.substr(0, layout.size() - 1), name});
    }
    return layouts;
}

// Layouts on which A to Z cannot be typed, and why.
const std::map<std::string, std::string> kExceptions = {
    {"ba(unicode)", "Serbo-Croatian Latin with digraphs: no key gives Y, and its US place gives Z"},
    {"hr(unicode)", "Serbo-Croatian Latin with digraphs: no key gives Y, and its US place gives Z"},
    {"me(latinunicode)", "Serbo-Croatian Latin with digraphs: no key gives Y, and its US place gives Z"},
    {"rs(latinunicode)", "Serbo-Croatian Latin with digraphs: no key gives Y, and its US place gives Z"},
    {"lv(ergonomic)", "no key gives W, X or Y, and their US places give G, B and V"},
    {"lk(us)", "no key gives Q, and its US place gives D"},
    {"in(iipa)",
     "phonetic symbols: no key gives C, F, Q, R, V, X, Y or Z, and five of their US places give other letters"},
    {"custom", "a name for the user's own layout: xkeyboard-config ships no keys for it"},
};

// The X keycodes of the letters on the US layout.
constexpr std::array<xkb_keycode_t, 26> kUsPlaces = {38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58,
                                                     57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52};

struct Unref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// The key a person presses for a letter: the US place when it carries the letter, else the key
// that does, else (no key carries it) the US place.
xkb_keycode_t KeyFor(xkb_keymap* keymap, int letter)
{
    const auto carries = [&](xkb_keycode_t key) {
        const xkb_keysym_t* symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &symbols);
        return count == 1 && xkb_keysym_to_lower(symbols[0]) == XKB_KEY_a + static_cast<xkb_keysym_t>(letter);
    };
    const xkb_keycode_t usPlace = kUsPlaces[static_cast<std::size_t>(letter)];
    if (carries(usPlace))
        return usPlace;
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key) {
        if (carries(key))
            return key;
    }
    return usPlace;
}

enum class Hold { Nothing, Shift, CapsLock };

// The key event Qt's X11 and Wayland platforms make of `key` on `keymap` (the state's modifiers
// as both report them), and the drill's code for it; the reason it is not `letter`, or nothing.
std::string Typed(xkb_keymap* keymap, const LetterKeys& letters, int letter, Hold hold)
{
    const xkb_keycode_t key = KeyFor(keymap, letter);
    const std::unique_ptr<xkb_state, Unref> state(xkb_state_new(keymap));
    const xkb_mod_mask_t shift = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    const xkb_mod_mask_t lock = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CAPS);
    xkb_state_update_mask(state.get(), hold == Hold::Shift ? shift : 0, 0, hold == Hold::CapsLock ? lock : 0, 0, 0, 0);
    const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state.get(), key);
    Qt::KeyboardModifiers modifiers = QXkbCommon::modifiers(state.get());
    if (QXkbCommon::isKeypad(symbol))
        modifiers |= Qt::KeypadModifier;
    const int qtKey = QXkbCommon::keysymToQtKey(symbol, modifiers, state.get(), key);
    const quint32 coreState = (hold == Hold::Shift ? 1u : 0u) | (hold == Hold::CapsLock ? 2u : 0u);
    const QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, key, symbol, coreState);
    const auto code = VirtualKeyCode(event, letters);
    if (code == 'A' + letter)
        return {};
    char name[64] = "";
    xkb_keysym_get_name(symbol, name, sizeof name);
    std::ostringstream reason;
    reason << "stops at " << static_cast<char>('A' + letter) << ": keycode " << key << " gives " << name << ", code "
           << (code ? std::to_string(*code) : "none");
    return reason.str();
}

TEST(EveryShippedLayout, TypesAToZByItsLettersOrByTheUsPlaces)
{
    const std::vector<Layout> layouts = ShippedLayouts();
    ASSERT_GT(layouts.size(), 500u) << "the list of layouts was not read";
    const std::unique_ptr<xkb_context, Unref> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL); // "custom" is expected not to build
    const struct {
        Hold hold;
        const char* name;
    } holds[] = {{Hold::Nothing, "plain"}, {Hold::Shift, "with Shift"}, {Hold::CapsLock, "with Caps Lock"}};
    // The window system's keymap as each platform reads it: the X server's as it is, the
    // compositor's from its text.
    const struct {
        const char* name;
        std::function<LetterKeys(xkb_keymap*)> letters;
    } paths[] = {
        {"X11", [](xkb_keymap* keymap) { return LetterKeysOfEachLayout(keymap)[0]; }},
        {"Wayland",
         [](xkb_keymap* keymap) {
             QtWaylandKeyboard keyboard(nullptr);
             const KeymapFile file = KeymapFileOf(keymap);
             keyboard.TakeKeymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file.fd, file.size);
             return keyboard.Letters();
         }},
    };
    std::map<std::string, std::string> failing;
    for (const Layout& layout : layouts) {
        const xkb_rule_names names{"evdev", "pc105", layout.layout.c_str(), layout.variant.c_str(), ""};
        const std::unique_ptr<xkb_keymap, Unref> keymap(
            xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!keymap) {
            failing[layout.Name()] = "does not build";
            continue;
        }
        for (const auto& path : paths) {
            const LetterKeys letters = path.letters(keymap.get());
            for (const auto& hold : holds) {
                for (int letter = 0; letter < 26 && !failing.count(layout.Name()); ++letter) {
                    const std::string reason = Typed(keymap.get(), letters, letter, hold.hold);
                    if (!reason.empty())
                        failing[layout.Name()] = std::string(path.name) + ", " + hold.name + ", " + reason;
                }
            }
        }
    }
    for (const auto& [name, reason] : failing) {
        const auto exception = kExceptions.find(name);
        EXPECT_TRUE(exception != kExceptions.end()) << name << " " << reason;
    }
    for (const auto& [name, reason] : kExceptions)
        EXPECT_TRUE(failing.count(name)) << name << " is listed as an exception but types A to Z";
    std::printf("%zu layouts, %zu exceptions\n", layouts.size(), failing.size());
}

} // namespace
