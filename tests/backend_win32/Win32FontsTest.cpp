// The Windows backend's faces, where the design's are missing (on Windows without Japanese).
#include "backends/win32/Win32Fonts.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Measured {
    bool fixedPitch;
    int widthOfW, widthOfI;
};

Measured Measure(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE w{}, i{};
    GetTextExtentPoint32W(dc, L"W", 1, &w);
    GetTextExtentPoint32W(dc, L"I", 1, &i);
    DeleteDC(dc);
    // The bit is named backwards: set for a variable-pitch face.
    return {(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, w.cx, i.cx};
}

// A missing face is replaced by one of the pitch the design asks for: fixed for the alphabet
// lines, proportional for the text. (Wine's stand-in for a Japanese face is fixed-pitch whatever
// is asked; the rows without a character set show that the pitch is asked at all.)
TEST(Win32Fonts, AMissingFaceIsReplacedByOneOfTheAskedPitch)
{
    const struct {
        TFontCharset charset;
        TFontPitch pitch;
        bool fixed;
    } rows[] = {
        {TFontCharset::ShiftJis, TFontPitch::Fixed, true},
        {TFontCharset::Default, TFontPitch::Fixed, true},
        {TFontCharset::Default, TFontPitch::Variable, false},
    };
    Win32Fonts fonts;
    for (const auto& row : rows) {
        const TFont font{"horunema-no-such-face", row.charset, 24, clWindowText, row.pitch};
        const Measured measured = Measure(fonts.Font(font, Win32Dpi()));
        EXPECT_EQ(measured.fixedPitch, row.fixed) << &row - rows;
        EXPECT_EQ(measured.widthOfW == measured.widthOfI, row.fixed) << &row - rows;
    }
}

// The font a call gets follows the density it names and nothing else, in whatever order the
// densities are asked for; each is made once.
TEST(Win32Fonts, EachDensityGetsItsOwnFontWhateverWasAskedBefore)
{
    const TFont design{"ＭＳ ゴシック", TFontCharset::ShiftJis, 12, clWindowText, TFontPitch::Fixed};
    const struct {
        UINT dpi;
        LONG height;
    } rows[] = {{96, 12}, {192, 24}, {144, 18}, {96, 12}, {192, 24}, {120, 15}};
    Win32Fonts fonts;
    std::map<UINT, HFONT> made;
    for (const auto& row : rows) {
        const HFONT font = fonts.Font(design, Win32Dpi(row.dpi));
        LOGFONTW logical{};
        ASSERT_TRUE(GetObjectW(font, sizeof logical, &logical)) << row.dpi;
        EXPECT_EQ(-logical.lfHeight, row.height) << row.dpi;
        EXPECT_EQ(made.emplace(row.dpi, font).first->second, font) << row.dpi << " made again";
    }
}

} // namespace
