#include "backends/qt/themes/GtkTheme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Theme folders of the test's own in place of the user's and the system's: GTK's order is the
// user's data folder, ~/.themes, then each data folder of the system.
class GtkThemeTest : public testing::Test {
protected:
    GtkThemeTest() : root_(fs::temp_directory_path() / ("gtk-theme-test-" + std::to_string(getpid())))
    {
        fs::create_directories(root_);
        Set("HOME", root_ / "home");
        Set("XDG_DATA_HOME", root_ / "data-home");
        Set("XDG_DATA_DIRS", (root_ / "system").string() + ":" + (root_ / "other-system").string());
    }
    ~GtkThemeTest() override
    {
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
        const fs::path folder = root_ / where / theme / version;
        fs::create_directories(folder);
        std::ofstream(folder / file) << css;
    }

private:
    void Set(const char* name, const fs::path& value)
    {
        const char* old = std::getenv(name);
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        setenv(name, value.c_str(), 1);
    }

    fs::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
};

const GtkThemeColors kLight = GtkThemeColorsOf("Adwaita", false);
const GtkThemeColors kDark = GtkThemeColorsOf("Adwaita", true);

TEST_F(GtkThemeTest, BuiltInThemesNeedNoFilesAndOnlyAdwaitaHasADarkVariant)
{
    EXPECT_NE(kLight, kDark);
    EXPECT_NE(GtkThemeColorsOf("HighContrast", false), kLight);
    EXPECT_EQ(GtkThemeColorsOf("HighContrast", true), GtkThemeColorsOf("HighContrast", false));
    EXPECT_NE(GtkThemeColorsOf("HighContrastInverse", false), GtkThemeColorsOf("HighContrast", false));
    // No theme named is GTK's default.
    EXPECT_EQ(GtkThemeColorsOf("", false), kLight);
    EXPECT_EQ(GtkThemeColorsOf("", true), kDark);
}

TEST_F(GtkThemeTest, AThemeWithoutFilesIsAdwaitaWithoutItsVariantAsGtkFallsBack)
{
    EXPECT_EQ(GtkThemeColorsOf("Missing", false), kLight);
    EXPECT_EQ(GtkThemeColorsOf("Missing", true), kLight);
}

TEST_F(GtkThemeTest, AThemeThatImportsGtksOwnStylesheetHasItsColours)
{
    // gnome-themes-extra's Adwaita-dark, a file that imports GTK's dark stylesheet.
    Write("system/themes", "Adwaita-dark", "gtk.css",
          "@import url(\"resource:///org/gtk/libgtk/theme/Adwaita/gtk-contained-dark.css\");\n");
    EXPECT_EQ(GtkThemeColorsOf("Adwaita-dark", false), kDark);
    Write("system/themes", "Inverse", "gtk.css",
          "@import url('resource:///org/gtk/libgtk/theme/HighContrast/gtk-contained-inverse.css');");
    EXPECT_EQ(GtkThemeColorsOf("Inverse", false), GtkThemeColorsOf("HighContrastInverse", false));
}

TEST_F(GtkThemeTest, AThemesOwnColoursAreReadInAnyNotationAndByReference)
{
    Write("system/themes", "Own", "gtk.css",
          "@define-color base_color #ffeedd;\n"
          "@define-color theme_bg_color #102030;\n"
          "@define-color theme_fg_color rgb(250, 240, 230);\n"
          "@define-color theme_base_color @base_color;\n"
          "@define-color theme_selected_bg_color #abc;\n"
          "@define-color theme_text_color shade(@base_color, 0.5);\n"
          "window { background-color: @theme_bg_color; }\n");
    const GtkThemeColors colors = GtkThemeColorsOf("Own", false);
    EXPECT_EQ(colors.background, 0x102030u);
    EXPECT_EQ(colors.foreground, 0xfaf0e6u);
    EXPECT_EQ(colors.base, 0xffeeddu);
    EXPECT_EQ(colors.selectedBackground, 0xaabbccu);
    // What cannot be read stays as Adwaita has it.
    EXPECT_EQ(colors.text, kLight.text);
    EXPECT_EQ(colors.selectedForeground, kLight.selectedForeground);
}

TEST_F(GtkThemeTest, ColoursInAnImportedFileOfTheThemeCountAndALaterDefinitionWins)
{
    Write("system/themes", "Split", "gtk.css",
          "@define-color theme_bg_color #111111;\n@import url(\"colours.css\");\n");
    Write("system/themes", "Split", "colours.css", "@define-color theme_bg_color #222222;\n");
    EXPECT_EQ(GtkThemeColorsOf("Split", false).background, 0x222222u);
}

TEST_F(GtkThemeTest, TheDarkVariantIsTheThemesDarkFileWhenItHasOne)
{
    Write("system/themes", "Both", "gtk.css", "@define-color theme_bg_color #eeeeee;");
    Write("system/themes", "Both", "gtk-dark.css", "@define-color theme_bg_color #111111;");
    EXPECT_EQ(GtkThemeColorsOf("Both", false).background, 0xeeeeeeu);
    EXPECT_EQ(GtkThemeColorsOf("Both", true).background, 0x111111u);
    Write("system/themes", "LightOnly", "gtk.css", "@define-color theme_bg_color #eeeeee;");
    EXPECT_EQ(GtkThemeColorsOf("LightOnly", true).background, 0xeeeeeeu);
}

TEST_F(GtkThemeTest, TheUsersThemesComeFirstThenTheSystemsInOrder)
{
    Write("other-system/themes", "Mine", "gtk.css", "@define-color theme_bg_color #000004;");
    EXPECT_EQ(GtkThemeColorsOf("Mine", false).background, 0x000004u);
    Write("system/themes", "Mine", "gtk.css", "@define-color theme_bg_color #000003;");
    EXPECT_EQ(GtkThemeColorsOf("Mine", false).background, 0x000003u);
    Write("home/.themes", "Mine", "gtk.css", "@define-color theme_bg_color #000002;");
    EXPECT_EQ(GtkThemeColorsOf("Mine", false).background, 0x000002u);
    Write("data-home/themes", "Mine", "gtk.css", "@define-color theme_bg_color #000001;");
    EXPECT_EQ(GtkThemeColorsOf("Mine", false).background, 0x000001u);
}

TEST_F(GtkThemeTest, TheNewestGtk3FolderOfAThemeIsRead)
{
    Write("system/themes", "Versions", "gtk.css", "@define-color theme_bg_color #000030;", "gtk-3.0");
    Write("system/themes", "Versions", "gtk.css", "@define-color theme_bg_color #000320;", "gtk-3.20");
    Write("system/themes", "Versions", "gtk.css", "@define-color theme_bg_color #004000;", "gtk-4.0");
    EXPECT_EQ(GtkThemeColorsOf("Versions", false).background, 0x000320u);
}

} // namespace
