#include "backends/web/WebKeyMap.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

struct Press {
    const char* key;
    const char* code;
    std::optional<Word> expected;
};

// Keys typed one after the other: the ones before tell the layout.
struct Row {
    const char* name;
    std::vector<Press> presses;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

const Row kRows[] = {
    {"LetterA", {{"a", "KeyA", 'A'}}},
    {"ShiftedLetterIsTheSameKey", {{"A", "KeyA", 'A'}}},
    {"AzertyAByItsLetter", {{"a", "KeyQ", 'A'}}},
    {"AzertyMByItsLetter", {{"m", "Semicolon", 'M'}}},
    {"AzertyCommaOnTheUsMPlace", {{",", "KeyM", 188}}},
    {"AzertyCommaStaysACommaAfterLetters", {{"q", "KeyA", 'Q'}, {",", "KeyM", 188}}},
    {"QwertzZByItsLetter", {{"z", "KeyY", 'Z'}}},
    {"QwertzUmlautIsNoLetter", {{"ö", "Semicolon", 186}}},
    {"TurkishFSoftGOnTheUsEPlaceIsNoLetter", {{"ğ", "KeyE", std::nullopt}}},
    {"TurkishFDotlessIOnTheUsRPlaceIsNoLetter", {{"ı", "KeyR", std::nullopt}}},
    {"TurkishQDotlessIOnTheUsIPlaceIsNoLetter", {{"ı", "KeyI", std::nullopt}}},
    {"TurkishQDottedIByItsLetter", {{"i", "Quote", 'I'}}},
    {"DvorakApostropheOnTheUsQPlace", {{"'", "KeyQ", 222}}},
    {"RussianEfByItsUsPlace", {{"ф", "KeyA", 'A'}}},
    {"RussianCapitalYaByItsUsPlace", {{"Я", "KeyZ", 'Z'}}},
    {"RussianYuIsNoLetter", {{"ю", "Period", 190}}},
    {"TurkishAfterRussianIsNoLetter", {{"ф", "KeyA", 'A'}, {"ı", "KeyR", std::nullopt}}},
    {"GreekAlphaByItsUsPlace", {{"α", "KeyA", 'A'}}},
    {"GreekFinalSigmaByItsUsPlace", {{"ς", "KeyW", 'W'}}},
    {"GreekSemicolonOnTheUsQPlace", {{"α", "KeyA", 'A'}, {";", "KeyQ", 'Q'}}},
    {"LatinAgainAfterAnotherScript", {{"α", "KeyA", 'A'}, {"a", "KeyQ", 'A'}, {",", "KeyM", 188}}},
    {"AnotherLatinLetterTellsALatinLayout", {{"α", "KeyA", 'A'}, {"é", "Digit2", '2'}, {",", "KeyM", 188}}},
    {"InputMethodKeyByItsPlace", {{"Process", "KeyK", 'K'}}},
    {"InputMethodSpaceByItsPlace", {{"Process", "Space", 32}}},
    {"UnidentifiedKeyByItsPlace", {{"Unidentified", "KeyB", 'B'}}},
    {"Enter", {{"Enter", "Enter", 13}}},
    {"KeypadEnter", {{"Enter", "NumpadEnter", 13}}},
    {"Tab", {{"Tab", "Tab", 9}}},
    {"Escape", {{"Escape", "Escape", 27}}},
    {"Space", {{" ", "Space", 32}}},
    {"Backspace", {{"Backspace", "Backspace", 8}}},
    {"Left", {{"ArrowLeft", "ArrowLeft", 37}}},
    {"Down", {{"ArrowDown", "ArrowDown", 40}}},
    {"Shift", {{"Shift", "ShiftLeft", 16}}},
    {"Control", {{"Control", "ControlRight", 17}}},
    {"AltGraph", {{"AltGraph", "AltRight", 18}}},
    {"LeftMeta", {{"Meta", "MetaLeft", 91}}},
    {"RightMeta", {{"Meta", "MetaRight", 92}}},
    {"Menu", {{"ContextMenu", "ContextMenu", 93}}},
    {"Digit", {{"1", "Digit1", '1'}}},
    {"ShiftedDigitByItsPlace", {{"!", "Digit1", '1'}}},
    {"AzertyDigitRowSymbolByItsPlace", {{"&", "Digit1", '1'}}},
    {"KeypadDigit", {{"5", "Numpad5", 101}}},
    {"KeypadDigitWithoutNumLock", {{"Clear", "Numpad5", 12}}},
    {"KeypadHomeWithoutNumLock", {{"Home", "Numpad7", 36}}},
    {"KeypadPlus", {{"+", "NumpadAdd", 107}}},
    {"KeypadDecimal", {{",", "NumpadDecimal", 110}}},
    {"F1", {{"F1", "F1", 112}}},
    {"F12", {{"F12", "F12", 123}}},
    {"Delete", {{"Delete", "Delete", 46}}},
    {"OpenBracket", {{"[", "BracketLeft", 219}}},
    {"ShiftedCommaByItsPlace", {{"<", "Comma", 188}}},
    {"DeadKeyByItsPlace", {{"Dead", "Backquote", 192}}},
    {"UnknownKey", {{"Unidentified", "Lang1", std::nullopt}}},
};

class WebKeyMapTest : public testing::TestWithParam<Row> {};

TEST_P(WebKeyMapTest, GivesTheKeysCode)
{
    WebKeyMap keys;
    for (const Press& press : GetParam().presses)
        EXPECT_EQ(keys.VirtualKeyCode(press.key, press.code), press.expected) << press.key << " on " << press.code;
}

// Names the tests after their rows; two rows with the same name would clash.
INSTANTIATE_TEST_SUITE_P(Keys, WebKeyMapTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

} // namespace
