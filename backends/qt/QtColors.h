#pragma once

#include "components/Types.h"

#include <QColor>

class QPalette;

// System colours come from the style's palette, so the window looks like the desktop's.
QColor ToQColor(TColor color);

// The colour to write `text` in on `face`: readable whatever the desktop's colours are.
QColor ReadableOn(const QColor& text, const QColor& face);

// The palette roles a button's enabled caption is drawn in, made readable on its face: to be
// set on the button over the application's palette, whose other roles it keeps following.
QPalette ReadableButtonText(const QPalette& palette);
