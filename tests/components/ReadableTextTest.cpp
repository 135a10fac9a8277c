#include "components/ReadableText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ContrastRatio, FollowsTheLuminanceOfBothColours)
{
    const struct {
        std::uint32_t a;
        std::uint32_t b;
        double ratio;
    } rows[] = {
        {0x000000, 0xffffff, 21.0}, // the most there is
        {0xffffff, 0x000000, 21.0}, // in either order
        {0x123456, 0x123456, 1.0}, // the least
        {0x767676, 0xffffff, 4.54}, // the lightest grey that reads on white
        {0x0000ff, 0xffffff, 8.59}, // the progress line on its band
        {0xff0000, 0x00ff00, 2.91}, // each channel weighed by its own share of the luminance
    };
    for (const auto& row : rows)
        EXPECT_NEAR(ContrastRatio(row.a, row.b), row.ratio, 0.005) << std::hex << row.a << " on " << row.b;
}

TEST(ReadableText, KeepsTheUsersTextWhereItReadsElseBlackOrWhite)
{
    const struct {
        const char* name;
        std::uint32_t text;
        std::uint32_t face;
        std::uint32_t painted;
    } rows[] = {
        {"light Adwaita", 0x2e3436, 0xf6f5f4, 0x2e3436},
        {"dark text on a dark face", 0x2e3436, 0x212121, 0xffffff},
        {"white on WebKit's grey face", 0xffffff, 0xc0c0c0, 0x000000},
        {"white on a mid grey, 5.3:1", 0xffffff, 0x6b6b6b, 0xffffff},
        {"just readable, 4.54:1", 0x767676, 0xffffff, 0x767676},
        {"just not, 4.48:1", 0x777777, 0xffffff, 0x000000},
        {"the text the face's own colour", 0x777777, 0x777777, 0x000000},
        {"a light face's light text", 0xe0e0e0, 0xf6f5f4, 0x000000},
        {"a dark face's dark text", 0x202020, 0x101010, 0xffffff},
        {"blue on white", 0x0000ff, 0xffffff, 0x0000ff},
        {"blue on black", 0x0000ff, 0x000000, 0xffffff},
        {"light grey on dark", 0xe0e0e0, 0x121212, 0xe0e0e0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReadableText(row.text, row.face), row.painted) << row.name;
}

// Black or white always reaches 4.5:1 on any face, the greys where the two are closest included.
TEST(ReadableText, ReadsOnEveryFace)
{
    for (std::uint32_t r = 0; r <= 0xff; r += 0x11) {
        for (std::uint32_t g = 0; g <= 0xff; g += 0x11) {
            for (std::uint32_t b = 0; b <= 0xff; b += 0x11) {
                const std::uint32_t face = r << 16 | g << 8 | b;
                for (const std::uint32_t text : {face, face ^ 0x010101, 0x808080u, 0x000000u, 0xffffffu})
                    ASSERT_GE(ContrastRatio(ReadableText(text, face), face), 4.5) << std::hex << text << " on " << face;
            }
        }
    }
    for (std::uint32_t grey = 0; grey <= 0xff; ++grey) {
        const std::uint32_t face = grey * 0x010101;
        ASSERT_GE(ContrastRatio(ReadableText(face, face), face), 4.5) << std::hex << face;
    }
}

} // namespace
