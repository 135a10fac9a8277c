/*
 * Turns a design colour into a GDI one; system colours are looked up afresh on each call, never
 * cached.
 */
#include "Win32Colors.h"

COLORREF ToColorRef(TColor color)
{
    // clang-format off
    switch (color) {
    case TColor::BtnFace: return GetSysColor(COLOR_BTNFACE);
    case TColor::WindowText: return GetSysColor(COLOR_WINDOWTEXT);
    case TColor::White: return RGB(255, 255, 255);
    case TColor::Blue: return RGB(0, 0, 255);
    }
    // clang-format on
    return 0;
}
