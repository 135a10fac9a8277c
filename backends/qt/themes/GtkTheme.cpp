#include "GtkTheme.h"

#include "Environment.h"
#include "GResourceBundle.h"
#include "Stylesheet.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// clang-format off
// As GTK 3.24 paints them (read off its style context), by the stylesheet each is built from.
const GtkThemeColors kAdwaita             {0xf6f5f4, 0x2e3436, 0x2e3436, 0xffffff, 0x000000, 0x3584e4, 0xffffff, 0x929595};
const GtkThemeColors kAdwaitaDark         {0x353535, 0xeeeeec, 0xeeeeec, 0x2d2d2d, 0xffffff, 0x15539e, 0xffffff, 0x919190};
const GtkThemeColors kHighContrast        {0xfdfdfc, 0x272c2e, 0x272c2e, 0xffffff, 0x000000, 0x1b6acb, 0xffffff, 0x929495};
const GtkThemeColors kHighContrastInverse {0x303030, 0xf3f3f1, 0xf3f3f1, 0x2d2d2d, 0xffffff, 0x0f3b71, 0xffffff, 0x919191};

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

// A name GTK could take for a folder of the theme folders, and not for a way out of them.
bool PlainName(const std::string& name)
{
    return !name.empty() && name.front() != '.' && name.find("..") == std::string::npos &&
        name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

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

std::optional<std::string> FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The theme's files, and the resources of the bundle beside its stylesheet, which GTK registers
// as it loads the theme; the bundle is opened at its first use.
class ThemeFiles {
public:
    explicit ThemeFiles(fs::path bundle) : bundle_(std::move(bundle)) {}

    std::optional<std::string> operator()(const std::string& url)
    {
        constexpr std::string_view kFile = "file://";
        constexpr std::string_view kResource = "resource://";
        if (url.starts_with(kFile))
            return FileText(url.substr(kFile.size()));
        if (!url.starts_with(kResource))
            return std::nullopt;
        if (!opened_) {
            opened_ = true;
            std::error_code error;
            if (fs::is_regular_file(bundle_, error))
                resources_ = GResourceBundle::Load(bundle_);
        }
        return resources_ ? resources_->Lookup(url.substr(kResource.size())) : std::nullopt;
    }

private:
    fs::path bundle_;
    bool opened_ = false;
    std::unique_ptr<GResourceBundle> resources_;
};

bool Dark(std::uint32_t rgb)
{
    const auto channel = [&](int shift) { return static_cast<int>(rgb >> shift & 0xff); };
    const int max = std::max({channel(16), channel(8), channel(0)});
    const int min = std::min({channel(16), channel(8), channel(0)});
    return max + min < 255; // HLS lightness under one half
}

std::uint32_t Halfway(std::uint32_t from, std::uint32_t to)
{
    std::uint32_t halfway = 0;
    for (const int shift : {16, 8, 0})
        halfway |= (((from >> shift & 0xff) + (to >> shift & 0xff) + 1) / 2) << shift;
    return halfway;
}

// A window's face is opaque whatever its colour says.
std::uint32_t Opaque(const CssColor& color)
{
    return Over(CssColor{color.red, color.green, color.blue, 1}, 0);
}

// A colour and the one it stands on, as one pair from one source: the sheet's when it defines
// both, else the fallback's.
struct Pair {
    std::uint32_t face;
    std::uint32_t text;
};
std::optional<Pair> PairOf(const Stylesheet& sheet, const std::string& face, const std::string& text)
{
    const auto faceColor = DefinedColor(sheet, face);
    const auto textColor = DefinedColor(sheet, text);
    if (!faceColor || !textColor)
        return std::nullopt;
    const std::uint32_t opaque = Opaque(*faceColor);
    return Pair{opaque, Over(*textColor, opaque)};
}

GtkThemeColors FromSheet(const Stylesheet& sheet, const std::string& name, const std::string& variant)
{
    const GtkThemeColors* imported = nullptr;
    for (const BuiltIn& builtIn : kBuiltIn) {
        if (sheet.gtkStylesheet == builtIn.stylesheet)
            imported = &builtIn.colors;
    }
    const auto window = PairOf(sheet, "theme_bg_color", "theme_fg_color");
    const auto face = DefinedColor(sheet, "theme_bg_color");
    const bool dark =
        variant == "dark" || name.ends_with("-dark") || name.ends_with("-Dark") || (face && Dark(Opaque(*face)));
    const GtkThemeColors& fallback = imported ? *imported : dark ? kAdwaitaDark : kAdwaita;
    if (!window)
        return fallback;
    GtkThemeColors colors = fallback;
    colors.background = window->face;
    colors.foreground = window->text;
    // GTK paints a push button's label in the theme's foreground; the drill's button is drawn
    // with the window's face, so the label stands on that.
    colors.buttonText = window->text;
    if (const auto view = PairOf(sheet, "theme_base_color", "theme_text_color")) {
        colors.base = view->face;
        colors.text = view->text;
    }
    if (const auto selected = PairOf(sheet, "theme_selected_bg_color", "theme_selected_fg_color")) {
        colors.selectedBackground = selected->face;
        colors.selectedForeground = selected->text;
    }
    // Where the theme has no dimmed text of its own, Adwaita's way of making it: its text halfway
    // to its face.
    const auto insensitive = PairOf(sheet, "theme_bg_color", "insensitive_fg_color");
    colors.insensitiveForeground = insensitive ? insensitive->text : Halfway(window->text, window->face);
    return colors;
}

std::optional<GtkThemeColors> FromFile(const fs::path& path, const std::string& name, const std::string& variant)
{
    const auto css = FileText(path);
    if (!css)
        return std::nullopt;
    Stylesheet sheet;
    ThemeFiles files(path.parent_path() / "gtk.gresource");
    ReadStylesheet(*css, "file://" + path.string(), std::ref(files), sheet);
    return FromSheet(sheet, name, variant);
}

std::optional<GtkThemeColors> Find(const std::string& name, const std::string& variant)
{
    for (const BuiltIn& builtIn : kBuiltIn) {
        if (name == builtIn.theme && variant == builtIn.variant)
            return builtIn.colors;
    }
    if (const auto path = ThemeFile(name, variant))
        return FromFile(*path, name, variant);
    return std::nullopt;
}

} // namespace

GtkThemeColors GtkThemeColorsOf(const std::string& name, bool preferDark)
{
    if (name.empty())
        return preferDark ? kAdwaitaDark : kAdwaita;
    if (!PlainName(name))
        return kAdwaita;
    if (preferDark) {
        if (const auto dark = Find(name, "dark"))
            return *dark;
    }
    if (const auto colors = Find(name, ""))
        return *colors;
    // GTK's own last resort, without the variant.
    return kAdwaita;
}
