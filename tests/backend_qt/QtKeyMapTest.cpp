/*
 * Checks how Qt key events become virtual-key codes and how Qt modifiers become a shift state.
 * Each table row is turned into one synthetic QKeyEvent and given to VirtualKeyCode together with
 * the row's letter table, so no window or keyboard is needed. Rows without a letter table rely on
 * what the event itself says; rows with kByPlace stand for layouts whose letters are not Latin.
 */
#include "backends/qt/QtKeyMap.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>

namespace {

struct Row {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode; // X keycode
    quint32 virtualKey; // X keysym
    // An empty optional expects no code at all, which differs from expecting code 0.
    std::optional<Word> code;
    LetterKeys letters{}; // none known: as Qt reports them
};

constexpr auto kNone = Qt::NoModifier;
// Must stay above kRows, whose rows copy it while they are initialised.
const LetterKeys kByPlace = UsLetterPlaces(); // a layout with no Latin letters

// Scan code 24 shows how the inputs combine: with no letter table it gives 65 for Qt's A and 222
// for the apostrophe, but with kByPlace the semicolon there gives 'Q'. The table affects only
// letter places: with it, the digit on 10 is still '1' and the comma on 59 still 188. Letters and
// digits have their ASCII capital or digit as code, so 'A' and 65 are the same expectation.
const Row kRows[] = {
    {"LetterA", Qt::Key_A, kNone, 38, 'a', 65},
    {"ShiftedLetterIsTheSameKey", Qt::Key_A, Qt::ShiftModifier, 38, 'A', 65},
    {"AltLetter", Qt::Key_Z, Qt::AltModifier, 52, 'z', 90},
    {"AzertyAByItsLetter", Qt::Key_A, kNone, 24, 'a', 65},
    {"AzertyCommaOnTheUsMPlace", Qt::Key_Comma, kNone, 58, ',', 188},
    {"DvorakApostropheOnTheUsQPlace", Qt::Key_Apostrophe, kNone, 24, '\'', 222},
    {"RussianFByItsUsPlace", 0x0424, kNone, 38, 0x6c6, 'A', kByPlace},
    {"RussianYaByItsUsPlace", 0x042F, kNone, 52, 0x6d1, 'Z', kByPlace},
    {"GreekOmegaByItsUsPlace", 0x03A9, kNone, 46, 0x7f9, 'L', kByPlace},
    {"GreekSemicolonOnTheUsQPlace", Qt::Key_Semicolon, kNone, 24, ';', 'Q', kByPlace},
    {"HebrewApostropheOnTheUsWPlace", Qt::Key_Apostrophe, kNone, 25, '\'', 'W', kByPlace},
    {"GreekDigitStaysADigit", Qt::Key_1, kNone, 10, '1', '1', kByPlace},
    {"GreekCommaStaysAComma", Qt::Key_Comma, kNone, 59, ',', 188, kByPlace},
    {"Return", Qt::Key_Return, kNone, 36, 0xff0d, 13},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 104, 0xff8d, 13},
    {"Tab", Qt::Key_Tab, kNone, 23, 0xff09, 9},
    {"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, 23, 0xfe20, 9},
    {"Escape", Qt::Key_Escape, kNone, 9, 0xff1b, 27},
    {"Space", Qt::Key_Space, kNone, 65, ' ', 32},
    {"Left", Qt::Key_Left, kNone, 113, 0xff51, 37},
    {"Down", Qt::Key_Down, kNone, 116, 0xff54, 40},
    {"Shift", Qt::Key_Shift, Qt::ShiftModifier, 50, 0xffe1, 16},
    {"Control", Qt::Key_Control, Qt::ControlModifier, 37, 0xffe3, 17},
    {"Alt", Qt::Key_Alt, Qt::AltModifier, 64, 0xffe9, 18},
    {"LeftSuper", Qt::Key_Meta, kNone, 133, 0xffeb, 91},
    {"RightSuper", Qt::Key_Meta, kNone, 134, 0xffec, 92},
    {"Menu", Qt::Key_Menu, kNone, 135, 0xff67, 93},
    {"Digit", Qt::Key_1, kNone, 10, '1', '1'},
    {"ShiftedDigitByItsPlace", Qt::Key_Exclam, Qt::ShiftModifier, 10, '!', '1'},
    {"KeypadDigit", Qt::Key_5, Qt::KeypadModifier, 84, 0xffb5, 101},
    {"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, 86, 0xffab, 107},
    {"F1", Qt::Key_F1, kNone, 67, 0xffbe, 112},
    {"F12", Qt::Key_F12, kNone, 96, 0xffc9, 123},
    {"Delete", Qt::Key_Delete, kNone, 119, 0xffff, 46},
    {"OpenBracket", Qt::Key_BracketLeft, kNone, 34, '[', 219},
    {"ShiftedCommaByItsPlace", Qt::Key_Less, Qt::ShiftModifier, 59, '<', 188},
    {"KeyWithNoCode", Qt::Key_unknown, kNone, 0, 0, std::nullopt},
    {"MediaKeyWithNoCode", Qt::Key_VolumeUp, kNone, 123, 0x1008ff13, std::nullopt},
};

// By name: the rows hold padding that a byte dump would read.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class QtKeyMap : public testing::TestWithParam<Row> {};

TEST_P(QtKeyMap, GivesTheVirtualKeyCode)
{
    const Row& row = GetParam();
    // The event is built with its native values because a shifted key's Qt code is that of the
    // symbol: '!' on scan code 10 must still give '1'. The last argument, the native modifiers, is
    // zero in all rows.
    const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers, row.scanCode, row.virtualKey, 0);
    EXPECT_EQ(VirtualKeyCode(event, row.letters), row.code);
}

// The row's name becomes the end of the test's name, so it must be unique in the table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, QtKeyMap, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

TEST(QtShiftState, TakesShiftCtrlAndAlt)
{
    // Ctrl is left out on purpose of the flags, so the check below shows that a modifier not held
    // is not reported. The keypad flag must not disturb the others.
    const TShiftState shift = ShiftStateOf(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_TRUE(shift.Contains(ssShift));
    EXPECT_TRUE(shift.Contains(ssAlt));
    EXPECT_FALSE(shift.Contains(ssCtrl));
    EXPECT_TRUE(ShiftStateOf(Qt::NoModifier).Empty());
}

} // namespace
