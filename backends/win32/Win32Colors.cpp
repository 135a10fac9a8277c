#include "Win32Colors.h"

#include "components/ReadableText.h"

#include <cstdint>

namespace {

std::uint32_t Rgb(COLORREF color)
{
    return std::uint32_t{GetRValue(color)} << 16 | std::uint32_t{GetGValue(color)} << 8 | GetBValue(color);
}

} // namespace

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

COLORREF ReadableOn(COLORREF text, COLORREF face)
{
    const std::uint32_t readable = ReadableText(Rgb(text), Rgb(face));
    return RGB(readable >> 16, (readable >> 8) & 0xff, readable & 0xff);
}
