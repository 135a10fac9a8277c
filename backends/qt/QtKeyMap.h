#pragma once

#include "components/Types.h"

#include <QKeyEvent>

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <optional>
#include <vector>

// The letter each key counts as on a keyboard layout, by X keycode, as a layout's letter keys
// have fixed codes whatever Shift and Caps Lock give: the Latin letter the key gives unshifted;
// and a letter that no key gives counts at its place on the US layout, unless that key gives
// another. So on a Latin layout (AZERTY, Dvorak) a letter counts by the key that carries it, and
// on any other (Russian, Greek, Hebrew) the 26 US places count as those letters, whatever symbol
// the layout puts there: nobody has to switch layouts to drill.
using LetterKeys = std::array<char, 256>; // 0: not a letter key

LetterKeys LetterKeysOf(xkb_keymap* keymap, xkb_layout_index_t layout);
// Those of each layout, by its index (the keyboard group); for a keymap that could not be read
// (null), one layout of no letter keys, so that the letters Qt reports count.
std::vector<LetterKeys> LetterKeysOfEachLayout(xkb_keymap* keymap);
// The US layout's letter places: for a layout without Latin letters.
LetterKeys UsLetterPlaces();

// The virtual-key code of a key event. Letters are 65 to 90 whatever Shift and Caps Lock say:
// from `letters`, or, for a key that is not in it, by the Latin letter Qt reports. Keys with no
// code give nothing.
std::optional<Word> VirtualKeyCode(const QKeyEvent& event, const LetterKeys& letters);

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
