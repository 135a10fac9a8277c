#include "QtGtkColors.h"

#include <QApplication>
#include <QPalette>

namespace {

QColor Rgb(std::uint32_t rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// The theme's colours in the roles Qt's styles paint with; the shades of the button's bevel
// follow from its face, as in any palette made from one colour.
QPalette PaletteOf(const GtkThemeColors& colors)
{
    QPalette palette(Rgb(colors.background), Rgb(colors.background));
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor foreground = Rgb(disabled ? colors.insensitiveForeground : colors.foreground);
        palette.setColor(group, QPalette::WindowText, foreground);
        palette.setColor(group, QPalette::ButtonText, disabled ? foreground : Rgb(colors.buttonText));
        palette.setColor(group, QPalette::Text, disabled ? foreground : Rgb(colors.text));
        palette.setColor(group, QPalette::Base, Rgb(colors.base));
        palette.setColor(group, QPalette::AlternateBase, Rgb(colors.base));
        palette.setColor(group, QPalette::Highlight, Rgb(colors.selectedBackground));
        palette.setColor(group, QPalette::HighlightedText, Rgb(colors.selectedForeground));
    }
    return palette;
}

} // namespace

QtGtkColors::QtGtkColors(Source source, const std::string& display, QObject* parent)
    : QObject(parent), portal_([this](const QString& group, const QString& key, const QVariant& value) {
          SettingChanged(group, key, value);
      })
{
    if (source == Source::X11)
        xsettings_ = std::make_unique<QtXSettingsWatch>(display, [this] { Apply(); });
    // On X the theme is known already and only the dark style may come later; on Wayland the
    // window waits for the portal rather than show in colours that are not the user's.
    Apply();
    portal_.Read(QtGtkPortalSettings::Keys(source == Source::Portal), source == Source::Portal);
}

void QtGtkColors::SettingChanged(const QString& group, const QString& key, const QVariant& value)
{
    if (portalSettings_.Take(group, key, value))
        Apply();
}

std::string QtGtkColors::ThemeName() const
{
    return xsettings_ ? xsettings_->String("Net/ThemeName") : portalSettings_.ThemeName();
}

void QtGtkColors::Apply()
{
    const GtkThemeColors colors = GtkThemeColorsOf(ThemeName(), portalSettings_.PreferDark());
    if (applied_ == colors)
        return;
    applied_ = colors;
    // Every widget repaints in the new colours.
    QApplication::setPalette(PaletteOf(colors));
}
