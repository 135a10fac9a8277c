#pragma once

#include "components/Types.h"

#include <windows.h>

// System colours come from the desktop's settings.
COLORREF ToColorRef(TColor color);
