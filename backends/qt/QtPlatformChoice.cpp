#include "QtPlatformChoice.h"

#include <algorithm>
#include <cctype>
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

// Whether X is every platform that Qt's list names: where X does not answer, Qt goes on to the
// next. Qt splits the list at ';', and each entry at ':' into a name, in any case, and the plugin's
// arguments, skipping empty parts.
bool OnlyX(std::string_view list)
{
    bool any = false;
    while (!list.empty()) {
        std::string_view entry = list.substr(0, list.find(';'));
        list.remove_prefix(std::min(entry.size() + 1, list.size()));
        entry.remove_prefix(std::min(entry.find_first_not_of(':'), entry.size()));
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name.empty())
            continue;
        const bool x = std::ranges::equal(name, std::string_view("xcb"), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
        if (!x)
            return false;
        any = true;
    }
    return any;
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
        return {chosen, display, !OnlyX(chosen) || reachable(display)};
    const bool answers = reachable(display);
    // A display named on the command line is X's, whether it answers or not.
    if (answers || !options.display.empty() || environment("WAYLAND_DISPLAY").empty())
        return {"xcb", display, answers};
    return {"wayland", display, true};
}
