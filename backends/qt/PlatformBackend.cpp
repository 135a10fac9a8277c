#include "components/backend/PlatformBackend.h"

#include "QtBackend.h"
#include "components/Errors.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace {

// Qt aborts when its platform cannot start, so the display is tried first.
bool DisplayReachable()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

} // namespace

std::unique_ptr<TBackend> CreatePlatformBackend(int& argc, char** argv)
{
    // X11 (XWayland on a Wayland desktop) unless the user chose: window placement and the bell
    // work there.
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = chosen && *chosen ? chosen : "xcb";
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    // A window this small gains nothing from shared-memory flushes, and each one costs a wake-up
    // to collect the server's completion event: without them a tick is one wake-up, not four.
    setenv("QT_XCB_NO_MITSHM", "1", 0);
    if (platform.starts_with("xcb") && !DisplayReachable()) {
        const char* display = std::getenv("DISPLAY");
        throw Exception(std::string("ディスプレイ \"") + (display ? display : "") + "\" に接続できません");
    }
    return std::make_unique<QtBackend>(argc, argv);
}
