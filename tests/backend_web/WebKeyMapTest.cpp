/*
 * Checks how WebKeyMap turns a browser's key and code strings into virtual-key codes. The map
 * remembers something of the keys it has seen, so a row may name a key to be typed first. Each row
 * gets a fresh map, feeds it that earlier key if there is one, then compares the code of the key
 * under test.
 */
#include "backends/web/WebKeyMap.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct Key {
    const char* key;
    const char* code;
};

struct Row {
    const char* name;
    Key pressed;
    // Empty where the key has no code, as for "Unidentified" on "Lang1".
    std::optional<Word> expected;
    // A null key means nothing was typed first, and its code is then not read.
    Key before{nullptr, nullptr}; // a key typed first, which tells the layout
};

// Neither string is enough alone. "KeyQ" gives 'A' when it types "a" and 222 when it types an
// apostrophe, but 'Q' for a semicolon once a Greek alpha has been typed. On the keypad, "Numpad5"
// gives 101 for "5" and 12 for "Clear", while the comma on "NumpadDecimal" gives 110 and not the
// 188 of the main comma key. For "Meta", only the code separates 91 from 92.
const Row kRows[] = {
    {"LetterA", {"a", "KeyA"}, 'A'},
    {"ShiftedLetterIsTheSameKey", {"A", "KeyA"}, 'A'},
    {"AzertyAByItsLetter", {"a", "KeyQ"}, 'A'},
    {"AzertyMByItsLetter", {"m", "Semicolon"}, 'M'},
    {"AzertyCommaOnTheUsMPlace", {",", "KeyM"}, 188},
    {"AzertyCommaStaysACommaAfterLetters", {",", "KeyM"}, 188, {"q", "KeyA"}},
    {"QwertzZByItsLetter", {"z", "KeyY"}, 'Z'},
    {"QwertzUmlautIsNoLetter", {"ö", "Semicolon"}, 186},
    {"DvorakApostropheOnTheUsQPlace", {"'", "KeyQ"}, 222},
    {"RussianEfByItsUsPlace", {"ф", "KeyA"}, 'A'},
    {"RussianCapitalYaByItsUsPlace", {"Я", "KeyZ"}, 'Z'},
    {"RussianYuIsNoLetter", {"ю", "Period"}, 190},
    {"GreekAlphaByItsUsPlace", {"α", "KeyA"}, 'A'},
    {"GreekFinalSigmaByItsUsPlace", {"ς", "KeyW"}, 'W'},
    {"GreekSemicolonOnTheUsQPlace", {";", "KeyQ"}, 'Q', {"α", "KeyA"}},
    {"LatinAgainAfterAnotherScript", {",", "KeyM"}, 188, {"a", "KeyQ"}},
    {"InputMethodKeyByItsPlace", {"Process", "KeyK"}, 'K'},
    {"InputMethodSpaceByItsPlace", {"Process", "Space"}, 32},
    {"UnidentifiedKeyByItsPlace", {"Unidentified", "KeyB"}, 'B'},
    {"Enter", {"Enter", "Enter"}, 13},
    {"KeypadEnter", {"Enter", "NumpadEnter"}, 13},
    {"Tab", {"Tab", "Tab"}, 9},
    {"Escape", {"Escape", "Escape"}, 27},
    {"Space", {" ", "Space"}, 32},
    {"Backspace", {"Backspace", "Backspace"}, 8},
    {"Left", {"ArrowLeft", "ArrowLeft"}, 37},
    {"Down", {"ArrowDown", "ArrowDown"}, 40},
    {"Shift", {"Shift", "ShiftLeft"}, 16},
    {"Control", {"Control", "ControlRight"}, 17},
    {"AltGraph", {"AltGraph", "AltRight"}, 18},
    {"LeftMeta", {"Meta", "MetaLeft"}, 91},
    {"RightMeta", {"Meta", "MetaRight"}, 92},
    {"Menu", {"ContextMenu", "ContextMenu"}, 93},
    {"Digit", {"1", "Digit1"}, '1'},
    {"ShiftedDigitByItsPlace", {"!", "Digit1"}, '1'},
    {"AzertyDigitRowSymbolByItsPlace", {"&", "Digit1"}, '1'},
    {"KeypadDigit", {"5", "Numpad5"}, 101},
    {"KeypadDigitWithoutNumLock", {"Clear", "Numpad5"}, 12},
    {"KeypadHomeWithoutNumLock", {"Home", "Numpad7"}, 36},
    {"KeypadPlus", {"+", "NumpadAdd"}, 107},
    {"KeypadDecimal", {",", "NumpadDecimal"}, 110},
    {"F1", {"F1", "F1"}, 112},
    {"F12", {"F12", "F12"}, 123},
    {"Delete", {"Delete", "Delete"}, 46},
    {"OpenBracket", {"[", "BracketLeft"}, 219},
    {"ShiftedCommaByItsPlace", {"<", "Comma"}, 188},
    {"DeadKeyByItsPlace", {"Dead", "Backquote"}, 192},
    {"UnknownKey", {"Unidentified", "Lang1"}, std::nullopt},
};

class WebKeyMapTest : public testing::TestWithParam<Row> {};

TEST_P(WebKeyMapTest, GivesTheKeysCode)
{
    const Row& row = GetParam();
    // Made anew for each row: a map shared between rows would carry one row's layout into the
    // next.
    WebKeyMap keys;
    // Called only for what the map learns from it, so the result is dropped.
    if (row.before.key)
        keys.VirtualKeyCode(row.before.key, row.before.code);
    // Compares optionals, so a row expecting none fails if any code is returned, even 0.
    EXPECT_EQ(keys.VirtualKeyCode(row.pressed.key, row.pressed.code), row.expected);
}

// Names the tests after their rows; two rows with the same name would clash.
INSTANTIATE_TEST_SUITE_P(Keys, WebKeyMapTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

} // namespace
