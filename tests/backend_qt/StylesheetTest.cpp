#include "backends/qt/themes/Stylesheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Files = std::map<std::string, std::string>;

struct Row {
    const char* name;
    const char* css; // at file:///themes/T/gtk-3.0/gtk.css
    Files others; // by URL
    std::map<std::string, std::optional<std::uint32_t>> expected; // nothing: no colour by that name
    std::string gtkStylesheet = "";
};

const char* const kSheet = "file:///themes/T/gtk-3.0/gtk.css";

const Row kRows[] = {
    {"a later definition wins", "@define-color a #111111; @define-color a #222222;", {}, {{"a", 0x222222}}},
    {"a value GTK refuses keeps the definition before it",
     "@define-color a #111111; @define-color a #abcd; @define-color b nonsense;",
     {},
     {{"a", 0x111111}, {"b", std::nullopt}}},
    {"references are followed when the colour is used, after every definition",
     "@define-color fg @base; @define-color base #010203; @define-color base #040506;",
     {},
     {{"fg", 0x040506}}},
    {"a definition that refers to itself, or in a ring, has no colour",
     "@define-color a @a; @define-color b @c; @define-color c shade(@b, 1.1); @define-color d @b;",
     {},
     {{"a", std::nullopt}, {"b", std::nullopt}, {"c", std::nullopt}, {"d", std::nullopt}}},
    {"comments are skipped, with what they hold",
     "/* @define-color a #ffffff; @import url(\"other.css\"); */ @define-color a /* white? */ #000001;\n"
     "/* unclosed @define-color b #ffffff;",
     {{"file:///themes/T/gtk-3.0/other.css", "@define-color a #ffffff;"}},
     {{"a", 0x000001}, {"b", std::nullopt}}},
    {"what a string holds is no comment and ends no statement",
     "label { font-family: \"/*;\"; } @define-color a #000002; .x { content: '}'; }",
     {},
     {{"a", 0x000002}}},
    {"a definition in a block is no definition",
     "window { @define-color a #ffffff; } @define-color b #000003;",
     {},
     {{"a", std::nullopt}, {"b", 0x000003}}},
    {"imports, relative to the sheet and in its order, quoted or not",
     "@define-color a #000001; @import url(\"parts/colours.css\"); @import 'parts/../more.css'; "
     "@import url(last.css);",
     {{"file:///themes/T/gtk-3.0/parts/colours.css", "@define-color a #000004; @define-color b #000005;"},
      {"file:///themes/T/gtk-3.0/more.css", "@define-color b #000006;"},
      {"file:///themes/T/gtk-3.0/last.css", "@define-color c @b;"}},
     {{"a", 0x000004}, {"b", 0x000006}, {"c", 0x000006}}},
    {"a theme's resources, and the sheets relative to them",
     "@import url(\"resource:///org/example/theme/gtk.css\");",
     {{"resource:///org/example/theme/gtk.css", "@import url(\"../common/colours.css\");"},
      {"resource:///org/example/common/colours.css", "@define-color theme_bg_color #212121;"}},
     {{"theme_bg_color", 0x212121}}},
    {"GTK's own stylesheets are GTK's, not looked up",
     "@import url(\"resource:///org/gtk/libgtk/theme/Adwaita/gtk-contained-dark.css\");",
     {{"resource:///org/gtk/libgtk/theme/Adwaita/gtk-contained-dark.css", "@define-color a #ffffff;"}},
     {{"a", std::nullopt}},
     "Adwaita/gtk-contained-dark.css"},
    {"a sheet that imports itself ends", "@import url(\"gtk.css\"); @define-color a #000007;", {}, {{"a", 0x000007}}},
};

std::uint32_t Rgb(const CssColor& color)
{
    const auto channel = [](double value, int shift) {
        return static_cast<std::uint32_t>(std::lround(value * 255)) << shift;
    };
    return channel(color.red, 16) | channel(color.green, 8) | channel(color.blue, 0);
}

TEST(StylesheetTest, DefinitionsAndImportsAreReadAsGtkReadsThem)
{
    for (const Row& row : kRows) {
        Files files = row.others;
        files[kSheet] = row.css;
        const StylesheetLookup lookup = [&](const std::string& url) -> std::optional<std::string> {
            const auto found = files.find(url);
            return found == files.end() ? std::nullopt : std::optional(found->second);
        };
        Stylesheet sheet;
        ReadStylesheet(row.css, kSheet, lookup, sheet);
        for (const auto& [name, rgb] : row.expected) {
            const auto color = DefinedColor(sheet, name);
            EXPECT_EQ(color ? std::optional(Rgb(*color)) : std::nullopt, rgb) << row.name << ": " << name;
        }
        EXPECT_EQ(sheet.gtkStylesheet, row.gtkStylesheet) << row.name;
    }
}

TEST(StylesheetTest, SheetsThatImportEachOtherOverAndOverEndSoon)
{
    // Ten imports of the next sheet in each of eight: a hundred million reads, were each followed.
    Files files;
    for (int level = 0; level < 8; ++level) {
        std::string css = "@define-color level" + std::to_string(level) + " #000001;";
        for (int i = 0; i < 10; ++i)
            css += "@import url(\"" + std::to_string(level + 1) + ".css\");";
        files["file:///t/" + std::to_string(level) + ".css"] = css;
    }
    int reads = 0;
    const StylesheetLookup lookup = [&](const std::string& url) -> std::optional<std::string> {
        ++reads;
        const auto found = files.find(url);
        return found == files.end() ? std::nullopt : std::optional(found->second);
    };
    Stylesheet sheet;
    ReadStylesheet(files["file:///t/0.css"], "file:///t/0.css", lookup, sheet);
    EXPECT_LE(reads, 1000);
    EXPECT_TRUE(DefinedColor(sheet, "level7"));
}

} // namespace
