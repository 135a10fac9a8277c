/*
 * Looks system colours up in the application's palette at each call, so they follow a palette
 * change; white and blue are fixed.
 */
#include "QtColors.h"

#include <QGuiApplication>
#include <QPalette>

QColor ToQColor(TColor color)
{
    // clang-format off
    switch (color) {
    case TColor::BtnFace: return QGuiApplication::palette().color(QPalette::Button);
    case TColor::WindowText: return QGuiApplication::palette().color(QPalette::WindowText);
    case TColor::White: return QColor(255, 255, 255);
    case TColor::Blue: return QColor(0, 0, 255);
    }
    // clang-format on
    return {};
}
