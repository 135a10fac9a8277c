#include "backends/qt/themes/GtkTheme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Theme folders of the test's own in place of the user's and the system's: GTK's order is the
// user's data folder, ~/.themes, then each data folder of the system.
class GtkThemeTest : public testing::Test {
protected:
    // The process id keeps test programs that run at the same time out of each other's folders.
    // Only the root is created here; the folders the variables name appear when Write needs them,
    // so a lookup also meets folders that do not exist.
    GtkThemeTest() : root_(fs::temp_directory_path() / ("gtk-theme-test-" + std::to_string(getpid())))
    {
        fs::create_directories(root_);
        Set("HOME", root_ / "home");
        Set("XDG_DATA_HOME", root_ / "data-home");
        Set("XDG_DATA_DIRS", (root_ / "system").string() + ":" + (root_ / "other-system").string());
    }
    ~GtkThemeTest() override
    {
        // A variable that was unset before is unset again, not left empty, because the two can
        // mean different things to whoever reads it.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            const auto& saved = saved_[name];
            saved ? setenv(name, saved->c_str(), 1) : unsetenv(name);
        }
        fs::remove_all(root_);
    }

    // Writes `css` as the file `file` of the theme `theme` in the folder `where` (under the test's root).
    void Write(const std::string& where, const std::string& theme, const std::string& file, const std::string& css,
               const std::string& version = "gtk-3.0")
    {
        // The version folder is part of the path, as in system/themes/Own/gtk-3.0/gtk.css.
        const fs::path folder = root_ / where / theme / version;
        fs::create_directories(folder);
        std::ofstream(folder / file) << css;
    }

    const fs::path& Root() const { return root_; }

private:
    void Set(const char* name, const fs::path& value)
    {
        const char* old = std::getenv(name);
        // Copied before setenv, which may invalidate the pointer getenv returned.
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        setenv(name, value.c_str(), 1);
    }

    fs::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// Computed before main, so before any fixture has changed the environment; the comparisons rely on
// Adwaita's colours not depending on theme folders.
const GtkThemeColors kLight = GtkThemeColorsOf("Adwaita", false);
const GtkThemeColors kDark = GtkThemeColorsOf("Adwaita", true);

TEST_F(GtkThemeTest, BuiltInThemesNeedNoFilesAndOnlyAdwaitaHasADarkVariant)
{
    EXPECT_NE(kLight, kDark);
    EXPECT_NE(GtkThemeColorsOf("HighContrast", false), kLight);
    // The dark wish changes nothing here: the inverse look is a theme with a name of its own.
    EXPECT_EQ(GtkThemeColorsOf("HighContrast", true), GtkThemeColorsOf("HighContrast", false));
    EXPECT_NE(GtkThemeColorsOf("HighContrastInverse", false), GtkThemeColorsOf("HighContrast", false));
    // No theme named is GTK's default.
    EXPECT_EQ(GtkThemeColorsOf("", false), kLight);
    EXPECT_EQ(GtkThemeColorsOf("", true), kDark);
}

TEST_F(GtkThemeTest, AThemeWithoutFilesIsAdwaitaWithoutItsVariantAsGtkFallsBack)
{
    EXPECT_EQ(GtkThemeColorsOf("Missing", false), kLight);
    // Light even though dark was asked for: the fallback drops the wish along with the name.
    EXPECT_EQ(GtkThemeColorsOf("Missing", true), kLight);
}

TEST_F(GtkThemeTest, AThemeThatImportsGtksOwnStylesheetHasItsColours)
{
    // gnome-themes-extra's Adwaita-dark, a file that imports GTK's dark stylesheet.
    Write("system/themes", "Adwaita-dark", "gtk.css",
          "@import url(\"resource:///org/gtk/libgtk/theme/Adwaita/gtk-contained-dark.css\");\n");
    // The wish is for light, yet the result is dark, because the imported stylesheet decides. The
    // next theme does the same with single quotes around the address.
    EXPECT_EQ(GtkThemeColorsOf("Adwaita-dark", false), kDark);
    Write("system/themes", "Inverse", "gtk.css",
          "@import url('resource:///org/gtk/libgtk/theme/HighContrast/gtk-contained-inverse.css');");
    EXPECT_EQ(GtkThemeColorsOf("Inverse", false), GtkThemeColorsOf("HighContrastInverse", false));
}

// A theme's own colours, by pairs: a text and the face it stands on come from one source.
struct Row {
    const char* name;
    const char* theme;
    const char* css;
    std::uint32_t face;
    std::uint32_t text;
};
const Row kRows[] = {
    {"colours by their names", "Named", "@define-color theme_bg_color #212121; @define-color theme_fg_color white;",
     0x212121, 0xffffff},
    {"a translucent text on its face", "Translucent",
     "@define-color theme_bg_color #121212; @define-color theme_fg_color rgba(255, 255, 255, 0.87);", 0x121212,
     0xe0e0e0},
    {"a face is opaque", "Opaque",
     "@define-color theme_bg_color rgba(16, 32, 48, 0.5); @define-color theme_fg_color #fff;", 0x102030, 0xffffff},
    {"colours made of others", "Made",
     "@define-color base #336699; @define-color theme_bg_color shade(@base, 1.2);"
     "@define-color theme_fg_color mix(@base, white, 0.25);",
     0x317ac4, 0x668cb3},
    {"a light face without its text: Adwaita's pair", "LightHalf", "@define-color theme_bg_color #fafafa;",
     kLight.background, kLight.foreground},
    {"a dark face without its text: Adwaita-dark's pair", "DarkHalf",
     "@define-color theme_bg_color #212121; @define-color theme_fg_color unknowncolour;", kDark.background,
     kDark.foreground},
    {"a dark theme by its name without its face", "Nameless-dark", "@define-color theme_fg_color #ffffff;",
     kDark.background, kDark.foreground},
    {"the same, named as some themes are", "Nameless-Dark", "", kDark.background, kDark.foreground},
    {"a text without its face is never mixed with a built-in face", "TextOnly", "@define-color theme_fg_color #2e2e2e;",
     kLight.background, kLight.foreground},
    {"the pair after the import of GTK's dark stylesheet", "ImportsDark",
     "@import url(\"resource:///org/gtk/libgtk/theme/Adwaita/gtk-contained-dark.css\");"
     "@define-color theme_fg_color #123456;",
     kDark.background, kDark.foreground},
    {"commented definitions are none", "Commented",
     "/* @define-color theme_bg_color #ffffff; */ @define-color theme_bg_color #101010;"
     "@define-color theme_fg_color #efefef;",
     0x101010, 0xefefef},
};

TEST_F(GtkThemeTest, TheFaceAndItsTextComeAsOnePairFromOneSource)
{
    for (const Row& row : kRows) {
        Write("system/themes", row.theme, "gtk.css", row.css);
        const GtkThemeColors colors = GtkThemeColorsOf(row.theme, false);
        EXPECT_EQ(colors.background, row.face) << row.name;
        EXPECT_EQ(colors.foreground, row.text) << row.name;
        // A push button's label is the theme's foreground, on the face the button is drawn with.
        EXPECT_EQ(colors.buttonText, row.text) << row.name;
    }
}

TEST_F(GtkThemeTest, TheOtherPairsFollowTheirOwnSourceAndDimmedTextFollowsTheFace)
{
    Write("system/themes", "Own", "gtk.css",
          "@define-color theme_bg_color #102030; @define-color theme_fg_color rgb(250, 240, 230);"
          "@define-color theme_base_color #ffeedd;"
          "@define-color theme_selected_bg_color #abc; @define-color theme_selected_fg_color black;");
    const GtkThemeColors colors = GtkThemeColorsOf("Own", false);
    EXPECT_EQ(colors.selectedBackground, 0xaabbccu);
    EXPECT_EQ(colors.selectedForeground, 0x000000u);
    // The view's pair is half defined: Adwaita-dark's, the face being dark.
    EXPECT_EQ(colors.base, kDark.base);
    EXPECT_EQ(colors.text, kDark.text);
    EXPECT_EQ(colors.insensitiveForeground, 0x85888bu); // halfway from the text to the face
    Write("system/themes", "Dimmed", "gtk.css",
          "@define-color theme_bg_color #ffffff; @define-color theme_fg_color #000000;"
          "@define-color insensitive_fg_color alpha(#000000, 0.25);");
    EXPECT_EQ(GtkThemeColorsOf("Dimmed", false).insensitiveForeground, 0xbfbfbfu);
}

TEST_F(GtkThemeTest, AThemesBundleOfResourcesIsReadForWhatItsSheetImports)
{
    Write("system/themes", "Bundled-dark", "gtk.css", "@import url(\"resource:///org/example/bundled/3.0/gtk.css\");");
    fs::copy_file(HORUNEMA_THEME_BUNDLE, Root() / "system/themes/Bundled-dark/gtk-3.0/gtk.gresource");
    const GtkThemeColors colors = GtkThemeColorsOf("Bundled-dark", false);
    EXPECT_EQ(colors.background, 0x2c2c2cu);
    EXPECT_EQ(colors.foreground, 0xf7f7f7u);
    // The same sheet without its bundle reads as empty, and its name says it is dark.
    Write("system/themes", "Unbundled-dark", "gtk.css",
          "@import url(\"resource:///org/example/bundled/3.0/gtk.css\");");
    EXPECT_EQ(GtkThemeColorsOf("Unbundled-dark", false), kDark);
}

TEST_F(GtkThemeTest, ANameThatIsNoPlainFolderNameIsAnUnknownTheme)
{
    // What each would reach, were it taken for a path.
    Write("system", "themes", "gtk.css", "@define-color theme_bg_color #000001; @define-color theme_fg_color #fff;",
          "Escaped/gtk-3.0");
    Write("system/themes", ".hidden", "gtk.css",
          "@define-color theme_bg_color #000002; @define-color theme_fg_color #fff;");
    Write("system/themes", "a", "gtk.css", "@define-color theme_bg_color #000003; @define-color theme_fg_color #fff;");
    Write("system/themes", "a..b", "gtk.css",
          "@define-color theme_bg_color #000004; @define-color theme_fg_color #fff;");
    for (const std::string& name :
         std::vector<std::string>{"../themes/Escaped", "a/../a", "Escaped/..", ".hidden", "a..b",
                                  std::string("a\0b", 3), std::string("/") + (Root() / "system/themes/a").string()})
        EXPECT_EQ(GtkThemeColorsOf(name, true), kLight) << name;
    EXPECT_EQ(GtkThemeColorsOf("a", false).background, 0x000003u); // the fixture can be reached
}

TEST_F(GtkThemeTest, TheDarkVariantIsTheThemesDarkFileWhenItHasOne)
{
    Write("system/themes", "Both", "gtk.css",
          "@define-color theme_bg_color #eeeeee; @define-color theme_fg_color #000;");
    Write("system/themes", "Both", "gtk-dark.css",
          "@define-color theme_bg_color #111111; @define-color theme_fg_color #fff;");
    EXPECT_EQ(GtkThemeColorsOf("Both", false).background, 0xeeeeeeu);
    EXPECT_EQ(GtkThemeColorsOf("Both", true).background, 0x111111u);
    Write("system/themes", "LightOnly", "gtk.css",
          "@define-color theme_bg_color #eeeeee; @define-color theme_fg_color #000;");
    EXPECT_EQ(GtkThemeColorsOf("LightOnly", true).background, 0xeeeeeeu);
    // A dark file without its pair falls back on the built-in dark pair, whatever the theme's name.
    Write("system/themes", "Both", "gtk-dark.css", "");
    EXPECT_EQ(GtkThemeColorsOf("Both", true), kDark);
}

TEST_F(GtkThemeTest, TheUsersThemesComeFirstThenTheSystemsInOrder)
{
    Write("other-system/themes", "Mine", "gtk.css",
          "@define-color theme_fg_color #fff; @define-color theme_bg_color #000004;");
    EXPECT_EQ(GtkThemeColorsOf("Mine", false).background, 0x000004u);
    Write("system/themes", "Mine", "gtk.css",
          "@define-color theme_fg_color #fff; @define-color theme_bg_color #000003;");
    EXPECT_EQ(GtkThemeColorsOf("Mine", false).background, 0x000003u);
    Write("home/.themes", "Mine", "gtk.css",
          "@define-color theme_fg_color #fff; @define-color theme_bg_color #000002;");
    EXPECT_EQ(GtkThemeColorsOf("Mine", false).background, 0x000002u);
    Write("data-home/themes", "Mine", "gtk.css",
          "@define-color theme_fg_color #fff; @define-color theme_bg_color #000001;");
    EXPECT_EQ(GtkThemeColorsOf("Mine", false).background, 0x000001u);
}

TEST_F(GtkThemeTest, TheNewestGtk3FolderOfAThemeIsRead)
{
    Write("system/themes", "Versions", "gtk.css",
          "@define-color theme_fg_color #fff; @define-color theme_bg_color #000030;", "gtk-3.0");
    Write("system/themes", "Versions", "gtk.css",
          "@define-color theme_fg_color #fff; @define-color theme_bg_color #000320;", "gtk-3.20");
    Write("system/themes", "Versions", "gtk.css",
          "@define-color theme_fg_color #fff; @define-color theme_bg_color #004000;", "gtk-4.0");
    EXPECT_EQ(GtkThemeColorsOf("Versions", false).background, 0x000320u);
}

} // namespace
