#include "GtkTheme.h"

#include "Environment.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// clang-format off
// As GTK 3.24 paints them (read off its style context), by the stylesheet each is built from.
const GtkThemeColors kAdwaita             {0xf6f5f4, 0x2e3436, 0xffffff, 0x000000, 0x3584e4, 0xffffff, 0x929595};
const GtkThemeColors kAdwaitaDark         {0x353535, 0xeeeeec, 0x2d2d2d, 0xffffff, 0x15539e, 0xffffff, 0x919190};
const GtkThemeColors kHighContrast        {0xfdfdfc, 0x272c2e, 0xffffff, 0x000000, 0x1b6acb, 0xffffff, 0x929495};
const GtkThemeColors kHighContrastInverse {0x303030, 0xf3f3f1, 0x2d2d2d, 0xffffff, 0x0f3b71, 0xffffff, 0x919191};

struct BuiltIn {
    const char* theme;
    const char* variant;
    const char* stylesheet; // what a theme's files import of it
    const GtkThemeColors& colors;
};
const BuiltIn kBuiltIn[] = {
    {"Adwaita",             "",     "Adwaita/gtk-contained.css",               kAdwaita},
    {"Adwaita",             "dark", "Adwaita/gtk-contained-dark.css",          kAdwaitaDark},
    {"HighContrast",        "",     "HighContrast/gtk-contained.css",          kHighContrast},
    {"HighContrastInverse", "",     "HighContrast/gtk-contained-inverse.css",  kHighContrastInverse},
};
// clang-format on

// Where GTK 3 looks for a theme's folder, in its order.
std::vector<fs::path> ThemeFolders()
{
    const std::string home = Environment("HOME");
    std::string dataHome = Environment("XDG_DATA_HOME");
    if (dataHome.empty() && !home.empty())
        dataHome = home + "/.local/share";
    std::vector<fs::path> folders;
    if (!dataHome.empty())
        folders.push_back(fs::path(dataHome) / "themes");
    if (!home.empty())
        folders.push_back(fs::path(home) / ".themes");
    std::string dataDirs = Environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    std::istringstream dirs(dataDirs);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty())
            folders.push_back(fs::path(dir) / "themes");
    }
    folders.push_back("/usr/share/themes");
    return folders;
}

// The theme's stylesheet for GTK 3: the newest gtk-3.N folder that has it, as GTK looks.
std::optional<fs::path> ThemeFile(const std::string& name, const std::string& variant)
{
    const std::string file = variant.empty() ? "gtk.css" : "gtk-" + variant + ".css";
    for (const fs::path& folder : ThemeFolders()) {
        for (int minor = 24; minor >= 0; minor -= 2) {
            const fs::path path = folder / name / ("gtk-3." + std::to_string(minor)) / file;
            std::error_code error;
            if (fs::is_regular_file(path, error))
                return path;
        }
    }
    return std::nullopt;
}

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return "";
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::optional<std::uint32_t> Hex(std::string_view digits)
{
    if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(std::string(digits), nullptr, 16));
}

// The colour notations a theme's definitions use: #rrggbb, #rgb, rgb() or rgba(), and @name.
std::optional<std::uint32_t> ParseColor(const std::string& value, const std::map<std::string, std::uint32_t>& defined)
{
    if (value.size() == 7 && value[0] == '#')
        return Hex(std::string_view(value).substr(1));
    if (value.size() == 4 && value[0] == '#') {
        const auto short_ = Hex(std::string_view(value).substr(1));
        if (!short_)
            return std::nullopt;
        std::uint32_t color = 0;
        for (int shift = 8; shift >= 0; shift -= 4)
            color = color << 8 | ((*short_ >> shift) & 0xf) * 0x11;
        return color;
    }
    if ((value.starts_with("rgb(") || value.starts_with("rgba(")) && value.ends_with(')')) {
        std::istringstream channels(value.substr(value.find('(') + 1));
        // rgba()'s alpha follows its blue, and is not the window's to use.
        const char afterBlue = value.starts_with("rgba") ? ',' : ')';
        std::uint32_t color = 0;
        for (int i = 0; i < 3; ++i) {
            int channel = -1;
            char separator = 0;
            if (!(channels >> channel) || channel < 0 || channel > 255 || !(channels >> separator) ||
                separator != (i < 2 ? ',' : afterBlue))
                return std::nullopt;
            color = color << 8 | static_cast<std::uint32_t>(channel);
        }
        return color;
    }
    if (value.starts_with('@')) {
        const auto found = defined.find(value.substr(1));
        if (found != defined.end())
            return found->second;
    }
    return std::nullopt;
}

// What a theme's stylesheet says, with the files it imports, read in GTK's order: a later
// definition wins.
struct Stylesheet {
    const GtkThemeColors* builtIn = nullptr; // the GTK stylesheet it imports, if any
    std::map<std::string, std::uint32_t> defined;
};

void Read(const fs::path& path, Stylesheet& sheet, int depth = 0);

void Import(const fs::path& from, std::string url, Stylesheet& sheet, int depth)
{
    url = Trimmed(url);
    if (url.size() >= 2 && (url.front() == '"' || url.front() == '\''))
        url = url.substr(1, url.size() - 2);
    constexpr std::string_view kGtkResources = "resource:///org/gtk/libgtk/theme/";
    if (url.starts_with(kGtkResources)) {
        for (const BuiltIn& builtIn : kBuiltIn) {
            if (url.substr(kGtkResources.size()) == builtIn.stylesheet)
                sheet.builtIn = &builtIn.colors;
        }
    } else if (depth < 4 && url.find(':') == std::string::npos) {
        Read(from.parent_path() / url, sheet, depth + 1);
    }
}

void Read(const fs::path& path, Stylesheet& sheet, int depth)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    const std::string css = content.str();
    for (std::size_t at = css.find('@'); at != std::string::npos; at = css.find('@', at + 1)) {
        const std::string_view rest = std::string_view(css).substr(at);
        const std::size_t end = css.find(';', at);
        if (end == std::string::npos)
            break;
        if (rest.starts_with("@import url(")) {
            const std::size_t open = at + std::string_view("@import url(").size();
            const std::size_t close = css.find(')', open);
            if (close < end)
                Import(path, css.substr(open, close - open), sheet, depth);
        } else if (rest.starts_with("@define-color ")) {
            std::istringstream definition(css.substr(at + 14, end - at - 14));
            std::string name;
            definition >> name;
            std::string value;
            std::getline(definition, value);
            if (const auto color = ParseColor(Trimmed(value), sheet.defined))
                sheet.defined[name] = *color;
        }
        at = end;
    }
}

GtkThemeColors FromFile(const fs::path& path)
{
    Stylesheet sheet;
    Read(path, sheet);
    GtkThemeColors colors = sheet.builtIn ? *sheet.builtIn : kAdwaita;
    // clang-format off
    const std::pair<const char*, std::uint32_t GtkThemeColors::*> names[] = {
        {"theme_bg_color", &GtkThemeColors::background},
        {"theme_fg_color", &GtkThemeColors::foreground},
        {"theme_base_color", &GtkThemeColors::base},
        {"theme_text_color", &GtkThemeColors::text},
        {"theme_selected_bg_color", &GtkThemeColors::selectedBackground},
        {"theme_selected_fg_color", &GtkThemeColors::selectedForeground},
        {"insensitive_fg_color", &GtkThemeColors::insensitiveForeground},
    };
    // clang-format on
    for (const auto& [name, member] : names) {
        const auto found = sheet.defined.find(name);
        if (found != sheet.defined.end())
            colors.*member = found->second;
    }
    return colors;
}

std::optional<GtkThemeColors> Find(const std::string& name, const std::string& variant)
{
    for (const BuiltIn& builtIn : kBuiltIn) {
        if (name == builtIn.theme && variant == builtIn.variant)
            return builtIn.colors;
    }
    if (const auto path = ThemeFile(name, variant))
        return FromFile(*path);
    return std::nullopt;
}

} // namespace

GtkThemeColors GtkThemeColorsOf(const std::string& name, bool preferDark)
{
    if (name.empty())
        return preferDark ? kAdwaitaDark : kAdwaita;
    if (preferDark) {
        if (const auto dark = Find(name, "dark"))
            return *dark;
    }
    if (const auto colors = Find(name, ""))
        return *colors;
    // GTK's own last resort, without the variant.
    return kAdwaita;
}
