#include "backends/qt/themes/GtkTheme.h"
#include "backends/qt/QtGtkPortalSettings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QStringList>

#include <string>

namespace {

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kAccessibility = QStringLiteral("org.gnome.desktop.a11y.interface");

QVariant Wrapped(const QVariant& value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

// Each row's value comes after the desktop has given a dark style and a theme, the switch off.
TEST(QtGtkPortalSettings, TakesEachKeyInItsOwnTypeAndLeavesItAsItWasOnAnother)
{
    const std::string megabyte(1 << 20, 'x');
    const struct {
        const char* name;
        QString group;
        QString key;
        QVariant value;
        bool taken;
        bool preferDark;
        std::string themeName;
    } rows[] = {
        {"no preference", kAppearance, "color-scheme", 0u, true, false, "Mist"},
        {"light", kAppearance, "color-scheme", 2u, true, false, "Mist"},
        {"a scheme yet unknown", kAppearance, "color-scheme", 7u, true, false, "Mist"},
        {"a scheme in a second variant", kAppearance, "color-scheme", Wrapped(Wrapped(0u)), true, false, "Mist"},
        {"a scheme as a string", kAppearance, "color-scheme", QStringLiteral("0"), false, true, "Mist"},
        {"a scheme as an int32", kAppearance, "color-scheme", 0, false, true, "Mist"},
        {"a scheme as a boolean", kAppearance, "color-scheme", false, false, true, "Mist"},
        {"a scheme as a double", kAppearance, "color-scheme", 0.0, false, true, "Mist"},
        {"a scheme as a structure", kAppearance, "color-scheme", QVariant::fromValue(QDBusArgument()), false, true,
         "Mist"},
        {"no scheme at all", kAppearance, "color-scheme", QVariant(), false, true, "Mist"},
        {"a theme", kInterface, "gtk-theme", QStringLiteral("Adwaita"), true, true, "Adwaita"},
        {"an empty theme", kInterface, "gtk-theme", QString(), true, true, ""},
        {"a theme of a megabyte", kInterface, "gtk-theme", QString::fromStdString(megabyte), true, true, megabyte},
        {"a theme in a variant", kInterface, "gtk-theme", Wrapped(QStringLiteral("Adwaita")), true, true, "Adwaita"},
        {"a theme as bytes", kInterface, "gtk-theme", QByteArray("Adwaita"), false, true, "Mist"},
        {"a theme as a list", kInterface, "gtk-theme", QStringList{"Adwaita"}, false, true, "Mist"},
        {"a theme as a uint32", kInterface, "gtk-theme", 1u, false, true, "Mist"},
        {"high contrast", kAccessibility, "high-contrast", true, true, true, "HighContrast"},
        {"high contrast as an int32", kAccessibility, "high-contrast", 1, false, true, "Mist"},
        {"high contrast as a string", kAccessibility, "high-contrast", QStringLiteral("true"), false, true, "Mist"},
        {"high contrast in a variant", kAccessibility, "high-contrast", Wrapped(true), true, true, "HighContrast"},
        {"the theme's key in another group", kAppearance, "gtk-theme", QStringLiteral("Adwaita"), false, true, "Mist"},
        {"the scheme's key in another group", kInterface, "color-scheme", 0u, false, true, "Mist"},
    };
    for (const auto& row : rows) {
        QtGtkPortalSettings settings;
        ASSERT_TRUE(settings.Take(kAppearance, "color-scheme", Wrapped(1u)));
        ASSERT_TRUE(settings.Take(kInterface, "gtk-theme", Wrapped(QStringLiteral("Mist"))));
        ASSERT_TRUE(settings.Take(kAccessibility, "high-contrast", Wrapped(false)));
        EXPECT_EQ(settings.Take(row.group, row.key, row.value), row.taken) << row.name;
        EXPECT_EQ(settings.PreferDark(), row.preferDark) << row.name;
        EXPECT_EQ(settings.ThemeName(), row.themeName) << row.name;
    }
}

// A name no theme has, however long, gives GTK's last resort.
TEST(QtGtkPortalSettings, AThemeOfAMegabyteIsAdwaita)
{
    QtGtkPortalSettings settings;
    settings.Take(kInterface, "gtk-theme", QString(1 << 20, 'x'));
    EXPECT_EQ(GtkThemeColorsOf(settings.ThemeName(), settings.PreferDark()), GtkThemeColorsOf("Adwaita", false));
}

} // namespace
