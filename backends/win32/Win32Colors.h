#pragma once

#include "components/Types.h"

#include <windows.h>

// System colours come from the desktop's settings.
COLORREF ToColorRef(TColor color);

// The colour to write `text` in on `face`: readable whatever the user's colours are.
COLORREF ReadableOn(COLORREF text, COLORREF face);
