#pragma once

#include "components/Types.h"

#include <QColor>

// System colours come from the style's palette, so the window looks like the desktop's.
QColor ToQColor(TColor color);
