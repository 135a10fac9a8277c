/*
 * Turns Qt key events into virtual-key codes in two stages. First a keymap layout, or the US
 * places alone, is made into a table of letters by keycode, where 0 means no letter.
 * VirtualKeyCode then takes that table with each event and tries its sources in a fixed order:
 * keypad, table, the key Qt reports, and last the key's place. The order matters because the same
 * Qt key can stand for different codes, and the first source that answers wins. Nothing here keeps
 * state between calls, so the caller holds the tables and picks the one for the current layout.
 */
#include "QtKeyMap.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct Place {
    quint32 scanCode; // X keycode (evdev)
    // A Word, as the symbol codes reach 222, past a signed char; the letters, 65 to 90, are
    // narrowed to char for LetterKeys.
    Word code;
};

// The letters by their place on the US layout.
constexpr std::array<Place, 26> kLetterPlaces{{
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'},
    {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
    {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
}};

// The digit and punctuation keys by their place, for the symbols they carry with Shift or on
// other layouts.
constexpr std::array<Place, 21> kSymbolPlaces{{
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'},
    {17, '8'}, {18, '9'}, {19, '0'}, {20, 189}, {21, 187}, {34, 219}, {35, 221},
    {47, 186}, {48, 222}, {49, 192}, {51, 220}, {59, 188}, {60, 190}, {61, 191},
}};

template <std::size_t N>
std::optional<Word> ByPlace(const std::array<Place, N>& places, quint32 scanCode)
{
    for (const Place& place : places) {
        if (place.scanCode == scanCode)
            return place.code;
    }
    return std::nullopt;
}

// The punctuation keys of the US layout by their symbol.
std::optional<Word> Punctuation(int key)
{
    // clang-format off
    switch (key) {
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return std::nullopt;
    }
    // clang-format on
}

constexpr quint32 kSuperRight = 0xffec; // X keysym: Qt reports both Super keys as Key_Meta

std::optional<Word> Keypad(int key)
{
    // The keypad's digits have codes of their own: Key_7 gives 96 + 7 = 103, where the main row's
    // 7 gives 55.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<Word>(96 + key - Qt::Key_0);
    // clang-format off
    switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    // The decimal key gives a period or a comma depending on the layout, and has one code for
    // both.
    case Qt::Key_Period:
    case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    case Qt::Key_Enter: return 13;
    default: return std::nullopt;
    }
    // clang-format on
}

std::optional<Word> Special(int key, quint32 nativeKey)
{
    // The F keys are consecutive in Qt and in the codes: F5 gives 112 + 4 = 116, F24 gives 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<Word>(112 + key - Qt::Key_F1);
    // clang-format off
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        // Key_Meta alone doesn't tell the side, so the native keysym decides; without a sign of
        // the right key it counts as the left, 91.
        return static_cast<Word>(nativeKey == kSuperRight || key == Qt::Key_Super_R ? 92 : 91);
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return std::nullopt;
    }
    // clang-format on
}

} // namespace

LetterKeys LetterKeysOf(xkb_keymap* keymap, xkb_layout_index_t layout)
{
    LetterKeys letters{};
    // Unshifted only: some layouts have Latin capitals on Shift over letters of their own.
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap);
         key <= xkb_keymap_max_keycode(keymap) && key < letters.size(); ++key) {
        const xkb_keysym_t* symbols = nullptr;
        // Level 0 is the unshifted one. A key that gives several symbols at once is passed over,
        // and the offset from 'a' makes the capital: 'c' is 2 on, so 'C'.
        if (xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &symbols) == 1 && symbols[0] >= XKB_KEY_a &&
            symbols[0] <= XKB_KEY_z)
            letters[key] = static_cast<char>('A' + (symbols[0] - XKB_KEY_a));
    }
    const auto carried = [&](char letter) {
        return std::find(letters.begin(), letters.end(), letter) != letters.end();
    };
    for (const Place& place : kLetterPlaces) {
        // Both tests are needed. On Dvorak keycode 24 gives an apostrophe, but Q is carried by
        // keycode 53, so 24 stays 0 and Q isn't found on two keys. On a Russian layout no key
        // carries Q, so 24 becomes Q.
        if (!letters[place.scanCode] && !carried(static_cast<char>(place.code)))
            letters[place.scanCode] = static_cast<char>(place.code);
    }
    return letters;
}

std::vector<LetterKeys> LetterKeysOfEachLayout(xkb_keymap* keymap)
{
    std::vector<LetterKeys> layouts;
    for (xkb_layout_index_t layout = 0; keymap && layout < xkb_keymap_num_layouts(keymap); ++layout)
        layouts.push_back(LetterKeysOf(keymap, layout));
    // Never empty, as QtKeyboardLayout takes the keyboard group modulo the number of layouts,
    // which must not be 0.
    if (layouts.empty())
        layouts.emplace_back();
    return layouts;
}

LetterKeys UsLetterPlaces()
{
    LetterKeys letters{};
    for (const Place& place : kLetterPlaces)
        letters[place.scanCode] = static_cast<char>(place.code);
    return letters;
}

std::optional<Word> VirtualKeyCode(const QKeyEvent& event, const LetterKeys& letters)
{
    const int key = event.key();
    // Before the digits and punctuation below, which would give the main keys' codes. A keypad key
    // that Keypad doesn't know, such as Home with Num Lock off, goes on to Special.
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (const auto code = Keypad(key))
            return code;
    }
    // The size test comes first, since a native scan code may lie beyond the table's 256 entries.
    if (event.nativeScanCode() < letters.size() && letters[event.nativeScanCode()])
        return static_cast<Word>(letters[event.nativeScanCode()]);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<Word>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<Word>(key);
    if (const auto code = Special(key, event.nativeVirtualKey()))
        return code;
    // The symbol goes before the place: on a German layout the minus at keycode 61 gives 189, not
    // the 191 of the US slash there.
    if (const auto code = Punctuation(key))
        return code;
    // Shift+1 on a US layout comes as an exclamation mark, which nothing above knows; its keycode
    // 10 gives '1', 49.
    return ByPlace(kSymbolPlaces, event.nativeScanCode());
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift;
    if (modifiers.testFlag(Qt::ShiftModifier))
        shift.Include(ssShift);
    if (modifiers.testFlag(Qt::ControlModifier))
        shift.Include(ssCtrl);
    if (modifiers.testFlag(Qt::AltModifier))
        shift.Include(ssAlt);
    return shift;
}
