#include "QtColors.h"

#include "components/ReadableText.h"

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

QColor ReadableOn(const QColor& text, const QColor& face)
{
    constexpr QRgb kRgb = 0xffffff;
    return QColor::fromRgb(ReadableText(text.rgb() & kRgb, face.rgb() & kRgb));
}

QPalette ReadableButtonText(const QPalette& palette)
{
    QPalette readable;
    // The disabled caption is meant to fade.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::ButtonText);
        readable.setColor(group, QPalette::ButtonText, ReadableOn(text, palette.color(group, QPalette::Button)));
    }
    return readable;
}
