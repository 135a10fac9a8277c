#include "Win32Colors.h"

COLORREF ToColorRef(TColor color)
{
    switch (color) {
    case TColor::BtnFace: return GetSysColor(COLOR_BTNFACE);
    case TColor::WindowText: return GetSysColor(COLOR_WINDOWTEXT);
    case TColor::White: return RGB(255, 255, 255);
    case TColor::Blue: return RGB(0, 0, 255);
    }
    return 0;
}
