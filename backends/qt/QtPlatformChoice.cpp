#include "QtPlatformChoice.h"

#include <string_view>

namespace {

struct QtOptions {
    std::string platform;
    std::string display;
};

// Qt takes "--platform" as "-platform", and an option's value as the argument after it; the last
// one given counts.
QtOptions ReadQtOptions(int argc, const char* const* argv)
{
    QtOptions options;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view option = argv[i];
        if (option.starts_with("--"))
            option.remove_prefix(1);
        if (option == "-platform")
            options.platform = argv[++i];
        else if (option == "-display")
            options.display = argv[++i];
    }
    return options;
}

} // namespace

QtPlatformChoice ChooseQtPlatform(int argc, const char* const* argv,
                                  const std::function<std::string(const char* name)>& environment,
                                  const std::function<bool(const std::string& display)>& reachable)
{
    const QtOptions options = ReadQtOptions(argc, argv);
    const std::string display = options.display.empty() ? environment("DISPLAY") : options.display;
    const std::string chosen = options.platform.empty() ? environment("QT_QPA_PLATFORM") : options.platform;
    if (!chosen.empty())
        return {chosen, display, !chosen.starts_with("xcb") || reachable(display)};
    const bool answers = reachable(display);
    // A display named on the command line is X's, whether it answers or not.
    if (answers || !options.display.empty() || environment("WAYLAND_DISPLAY").empty())
        return {"xcb", display, answers};
    return {"wayland", display, true};
}
