#pragma once

#include "QtSettingsPortal.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <string>

// The settings portal's keys that a GTK theme's colours follow, as the desktop last gave them:
// the dark style (color-scheme, a uint32), GNOME's theme (gtk-theme, a string) and its
// high-contrast switch (a boolean).
class QtGtkPortalSettings {
public:
    // What to ask the portal for; the theme's keys only `withTheme`, where no XSETTINGS manager
    // names the theme.
    static QtSettingsPortal::Keys Keys(bool withTheme);

    // Takes a key's value as QtDBus decoded it, in as many variants as the portal wrapped it in.
    // False for a key of none of these, and for a value of another type than its key's, which
    // leaves the setting as it was, as GNOME's own applications ignore it: a portal's fault is
    // not the user's choice.
    bool Take(const QString& group, const QString& key, const QVariant& value);

    bool PreferDark() const;
    // As GNOME's settings daemon translates the switch for X.
    std::string ThemeName() const;

private:
    std::uint32_t colorScheme_ = 0; // no preference
    std::string gtkTheme_;
    bool highContrast_ = false;
};
