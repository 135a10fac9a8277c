/*
 * Maps design colours to CSS text through a fixed table; its two system colours must stay the pair
 * that IsSystemColor names.
 */
#include "WebColors.h"

const char* CssColor(TColor color)
{
    // clang-format off
    switch (color) {
    case TColor::BtnFace: return "ButtonFace";
    case TColor::WindowText: return "CanvasText";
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
