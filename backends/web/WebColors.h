#pragma once

#include "components/Types.h"

// A design's colour as CSS: the system ones as the page's choice of the browser's system colours
// (the page's HorunemaColors), which follow the user's dark scheme and forced colours.
const char* CssColor(TColor color);

// Whether the user's colour settings decide the colour.
bool IsSystemColor(TColor color);
