#pragma once

#include "components/Types.h"

#include <QKeyEvent>

#include <optional>

// The virtual-key code of a key event. Letters are 65 to 90 whatever Shift and Caps Lock say: by
// the letter on a Latin layout, by the key's place on the US layout on any other. Keys with no
// code give nothing.
std::optional<Word> VirtualKeyCode(const QKeyEvent& event);

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
