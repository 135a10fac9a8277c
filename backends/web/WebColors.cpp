#include "WebColors.h"

const char* CssColor(TColor color)
{
    // clang-format off
    switch (color) {
    case TColor::BtnFace: return "var(--horunema-face)";
    case TColor::WindowText: return "var(--horunema-text)";
    case TColor::White: return "#ffffff";
    case TColor::Blue: return "#0000ff";
    }
    // clang-format on
    return "";
}

bool IsSystemColor(TColor color)
{
    return color == TColor::BtnFace || color == TColor::WindowText;
}
