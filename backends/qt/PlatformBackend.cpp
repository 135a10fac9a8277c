#include "components/backend/PlatformBackend.h"

#include "QtBackend.h"
#include "QtGtkColors.h"
#include "QtPlatformChoice.h"
#include "components/Errors.h"
#include "components/TApplication.h"
#include "themes/Environment.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

bool DisplayReachable(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

// Whether Qt would load GTK for its platform theme: on the desktops it takes for GTK-based, by
// XDG_CURRENT_DESKTOP, unless the user chose a theme.
bool QtWouldLoadGtk()
{
    const char* chosen = std::getenv("QT_QPA_PLATFORMTHEME");
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if ((chosen && *chosen) || !desktops)
        return false;
    std::string list = desktops;
    for (char& c : list)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string desktop = list.substr(start, end - start);
        for (const char* gtkDesktop : {"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"}) {
            if (desktop == gtkDesktop)
                return true;
        }
        start = end + 1;
    }
    return false;
}

// Where the desktop's settings can be read: on X and on Wayland, by the platform Qt started, which
// of a list of them is the first that starts. The colours last as long as Qt.
void FollowGtkColors(const std::string& display)
{
    const QString started = QGuiApplication::platformName();
    if (started == "xcb")
        new QtGtkColors(QtGtkColors::Source::X11, display, qApp);
    else if (started.startsWith("wayland"))
        new QtGtkColors(QtGtkColors::Source::Portal, "", qApp);
}

QtMessageHandler qtMessages = nullptr; // the handler before FailOnFatal, while Qt starts

// Qt ends the process when its platform cannot start (a platform without its plugin, Wayland
// without a compositor): that ends as any failure to start does.
void FailOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        qtMessages(type, context, message);
        return;
    }
    // Qt has said why in English already, as a warning.
    qtMessages(QtWarningMsg, context, message);
    TApplication::ReportStartUpFailure("ウィンドウ システム \"" + Environment("QT_QPA_PLATFORM") +
                                       "\" を開始できません");
    _exit(1);
}

std::unique_ptr<TBackend> StartQt(int& argc, char** argv)
{
    qtMessages = qInstallMessageHandler(FailOnFatal);
    auto backend = std::make_unique<QtBackend>(argc, argv);
    qInstallMessageHandler(qtMessages);
    return backend;
}

} // namespace

std::unique_ptr<TBackend> CreatePlatformBackend(int& argc, char** argv)
{
    const QtPlatformChoice platform = ChooseQtPlatform(argc, argv, Environment, DisplayReachable);
    if (!platform.displayReachable)
        throw Exception("ディスプレイ \"" + platform.display + "\" に接続できません");
    setenv("QT_QPA_PLATFORM", platform.platform.c_str(), 1);
    // A window this small gains nothing from shared-memory flushes, and each one costs a wake-up
    // to collect the server's completion event: without them a tick is one wake-up, not four.
    setenv("QT_XCB_NO_MITSHM", "1", 0);
    // GTK costs the drill half again its start-up time and memory, and Qt's GTK theme follows
    // neither a high-contrast theme nor any change while the program runs: Qt's generic theme
    // instead, in the colours of the user's GTK theme, which the drill follows itself.
    const bool gtkDesktop = QtWouldLoadGtk();
    if (gtkDesktop)
        QGuiApplication::setDesktopSettingsAware(false);
    auto backend = StartQt(argc, argv);
    if (gtkDesktop)
        FollowGtkColors(platform.display);
    return backend;
}
