#pragma once

#include "QtGtkPortalSettings.h"
#include "QtSettingsPortal.h"
#include "QtXSettingsWatch.h"
#include "themes/GtkTheme.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

// The colours of the GTK theme that a GTK-based desktop (GNOME and its kin) has chosen, as the
// application's palette, from start-up on and again whenever the user changes them, without
// loading GTK. Which theme, as GTK itself learns it: on X the XSETTINGS manager's Net/ThemeName
// (where GNOME's settings daemon also puts its high-contrast switch); on Wayland GNOME's
// gtk-theme and high-contrast keys, through the settings portal; and on both the portal's
// color-scheme, the dark style that GNOME's own applications follow.
class QtGtkColors : public QObject {
public:
    enum class Source { X11, Portal };
    // `display` names the X display, "" for DISPLAY's.
    QtGtkColors(Source source, const std::string& display, QObject* parent);

private:
    void SettingChanged(const QString& group, const QString& key, const QVariant& value);
    std::string ThemeName() const;
    void Apply();

    std::unique_ptr<QtXSettingsWatch> xsettings_;
    QtGtkPortalSettings portalSettings_;
    std::optional<GtkThemeColors> applied_;
    QtSettingsPortal portal_;
};
