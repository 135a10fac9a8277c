#include "backends/qt/themes/CssColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace {

struct Row {
    const char* value;
    std::optional<std::uint32_t> rgb; // nothing: GTK refuses the value
    double alpha = 1;
};

// Each as GTK 3.24 resolves the same @define-color (read off its style context, and rounded as
// cairo paints it), with
// `base` defined as #336699 and `half` as rgba(255,0,0,0.5).
const Row kRows[] = {
    {"white", 0xffffff},
    {"Gray", 0x808080}, // CSS's grey, not X11's, and in any case
    {"#abc", 0xaabbcc},
    {"#A0b1C2", 0xa0b1c2},
    {"rgb(10, 20, 30)", 0x0a141e},
    {"rgb(10%, 50%, 100%)", 0x1a80ff},
    {"rgba(255, 255, 255, 0.87)", 0xffffff, 0.87},
    {"transparent", 0x000000, 0},
    {"@base", 0x336699},
    {"shade(@base, 1.2)", 0x317ac4},
    {"shade(#f6f5f4, 0.8)", 0xc9c4bf},
    {"lighter(@base)", 0x3585d4},
    {"darker(#808080)", 0x5a5a5a},
    {"alpha(@half, 0.5)", 0xff0000, 0.25},
    {"mix(@base, white, 0.25)", 0x668cb3},
    {"mix(@half, #0000ff, 0.5)", 0x800080, 0.75},
    {"shade(mix(@base, black, 0.5), 1.5)", 0x134d86},
    {"  shade( @base ,1.2 )  ", 0x317ac4},
    {"#abcd", std::nullopt},
    {"#abcdefab", std::nullopt},
    {"rgb(1, 2)", std::nullopt},
    {"rgb(1, 2, 3) junk", std::nullopt},
    {"nosuchname", std::nullopt},
    {"@nosuch", std::nullopt},
    {"shade(@base)", std::nullopt},
    {"mix(@base, white)", std::nullopt},
    {"blend(@base, white, 0.5)", std::nullopt},
    {"", std::nullopt},
};

std::uint32_t Rgb(const CssColor& color)
{
    const auto channel = [](double value, int shift) {
        return static_cast<std::uint32_t>(std::lround(value * 255)) << shift;
    };
    return channel(color.red, 16) | channel(color.green, 8) | channel(color.blue, 0);
}

TEST(CssColorTest, ValuesAreReadAsGtkReadsThem)
{
    const std::map<std::string, CssColor> defined = {{"base", {0.2, 0.4, 0.6, 1}}, {"half", {1, 0, 0, 0.5}}};
    const CssColorLookup lookup = [&](const std::string& name) -> std::optional<CssColor> {
        const auto found = defined.find(name);
        return found == defined.end() ? std::nullopt : std::optional(found->second);
    };
    for (const Row& row : kRows) {
        const auto color = ParseCssColor(row.value, lookup);
        ASSERT_EQ(color.has_value(), row.rgb.has_value()) << row.value;
        if (!color)
            continue;
        EXPECT_EQ(Rgb(*color), *row.rgb) << row.value;
        EXPECT_NEAR(color->alpha, row.alpha, 0.001) << row.value;
    }
}

TEST(CssColorTest, NestingDeeperThanAnyThemeIsRefusedNotRecursedWithoutEnd)
{
    constexpr std::size_t kDepth = 100000;
    std::string deep;
    for (std::size_t i = 0; i < kDepth; ++i)
        deep += "lighter(";
    deep += "#000000" + std::string(kDepth, ')');
    EXPECT_FALSE(ParseCssColor(deep, [](const std::string&) { return std::nullopt; }));
}

TEST(CssColorTest, ATranslucentColourIsPaintedOnWhatItStandsOn)
{
    EXPECT_EQ(Over({1, 1, 1, 0.87}, 0x121212), 0xe0e0e0u); // a dark theme's text on its face
    EXPECT_EQ(Over({0, 0, 0, 0.87}, 0xf9f9f9), 0x202020u);
    EXPECT_EQ(Over({0.2, 0.4, 0.6, 1}, 0xffffff), 0x336699u);
    EXPECT_EQ(Over({0.2, 0.4, 0.6, 0}, 0xabcdef), 0xabcdefu);
}

} // namespace
