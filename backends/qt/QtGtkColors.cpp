#include "QtGtkColors.h"

#include <QApplication>
#include <QPalette>

namespace {

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kAccessibility = QStringLiteral("org.gnome.desktop.a11y.interface");
constexpr std::uint32_t kPreferDark = 1; // color-scheme: 0 no preference, 1 dark, 2 light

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
    QtSettingsPortal::Keys keys = {{kAppearance, QStringLiteral("color-scheme")}};
    if (source == Source::X11) {
        xsettings_ = std::make_unique<QtXSettingsWatch>(display, [this] { Apply(); });
    } else {
        keys.push_back({kInterface, QStringLiteral("gtk-theme")});
        keys.push_back({kAccessibility, QStringLiteral("high-contrast")});
    }
    // On X the theme is known already and only the dark style may come later; on Wayland the
    // window waits for the portal rather than show in colours that are not the user's.
    Apply();
    portal_.Read(keys, source == Source::Portal);
}

void QtGtkColors::SettingChanged(const QString& group, const QString& key, const QVariant& value)
{
    if (group == kAppearance && key == QLatin1String("color-scheme"))
        preferDark_ = value.toUInt() == kPreferDark;
    else if (!xsettings_ && group == kInterface && key == QLatin1String("gtk-theme"))
        gtkTheme_ = value.toString().toStdString();
    else if (!xsettings_ && group == kAccessibility && key == QLatin1String("high-contrast"))
        highContrast_ = value.toBool();
    else
        return;
    Apply();
}

std::string QtGtkColors::ThemeName() const
{
    if (xsettings_)
        return xsettings_->String("Net/ThemeName");
    // As GNOME's settings daemon translates the switch for X.
    return highContrast_ ? "HighContrast" : gtkTheme_;
}

void QtGtkColors::Apply()
{
    const GtkThemeColors colors = GtkThemeColorsOf(ThemeName(), preferDark_);
    if (applied_ == colors)
        return;
    applied_ = colors;
    // Every widget repaints in the new colours.
    QApplication::setPalette(PaletteOf(colors));
}
