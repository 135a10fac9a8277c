#include "QtGtkPortalSettings.h"

#include <QDBusVariant>

namespace {

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kGtkTheme = QStringLiteral("gtk-theme");
const QString kAccessibility = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kHighContrast = QStringLiteral("high-contrast");
constexpr std::uint32_t kPreferDark = 1; // color-scheme: 0 no preference, 1 dark, 2 light

// The portal's values come in a variant, which some portals wrap in a second.
QVariant Unwrapped(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

QtSettingsPortal::Keys QtGtkPortalSettings::Keys(bool withTheme)
{
    QtSettingsPortal::Keys keys = {{kAppearance, kColorScheme}};
    if (withTheme) {
        keys.push_back({kInterface, kGtkTheme});
        keys.push_back({kAccessibility, kHighContrast});
    }
    return keys;
}

bool QtGtkPortalSettings::Take(const QString& group, const QString& key, const QVariant& value)
{
    // Each key's D-Bus type as QtDBus decodes it, and no conversion from another.
    const QVariant unwrapped = Unwrapped(value);
    const int type = unwrapped.typeId();
    if (group == kAppearance && key == kColorScheme && type == QMetaType::UInt)
        colorScheme_ = unwrapped.toUInt();
    else if (group == kInterface && key == kGtkTheme && type == QMetaType::QString)
        gtkTheme_ = unwrapped.toString().toStdString();
    else if (group == kAccessibility && key == kHighContrast && type == QMetaType::Bool)
        highContrast_ = unwrapped.toBool();
    else
        return false;
    return true;
}

bool QtGtkPortalSettings::PreferDark() const
{
    return colorScheme_ == kPreferDark;
}

std::string QtGtkPortalSettings::ThemeName() const
{
    return highContrast_ ? "HighContrast" : gtkTheme_;
}
