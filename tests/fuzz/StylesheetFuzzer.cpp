// Reads arbitrary stylesheets as a theme's: the input is the theme's gtk.css and the sheets it
// may import, split at each NUL byte; the n-th is what any URL ending in "n.css" names, whether
// in the theme's folder or its bundle. Every colour defined must resolve to channels from 0 to 1.
#include "backends/qt/themes/Stylesheet.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool InRange(double channel)
{
    return std::isfinite(channel) && channel >= 0 && channel <= 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> sheets;
    for (std::size_t at = 0; at <= input.size();) {
        const std::size_t end = std::min(input.find('\0', at), input.size());
        sheets.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    const StylesheetLookup lookup = [&](const std::string& url) -> std::optional<std::string> {
        if (!url.ends_with(".css"))
            return std::nullopt;
        const std::size_t slash = url.rfind('/');
        std::size_t index = 0;
        const char* first = url.data() + slash + 1;
        const char* last = url.data() + url.size() - 4;
        const auto [end, error] = std::from_chars(first, last, index);
        if (error != std::errc() || end != last || index >= sheets.size())
            return std::nullopt;
        return std::string(sheets[index]);
    };
    Stylesheet sheet;
    ReadStylesheet(sheets[0], "file:///themes/Fuzzed/gtk-3.0/gtk.css", lookup, sheet);
    for (const auto& [name, value] : sheet.definitions) {
        const auto color = DefinedColor(sheet, name);
        if (color && !(InRange(color->red) && InRange(color->green) && InRange(color->blue) && InRange(color->alpha)))
            std::abort();
        if (color)
            Over(*color, 0x808080);
    }
    return 0;
}
