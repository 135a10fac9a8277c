#include "WebFonts.h"

#include <array>
#include <string_view>

namespace {

struct Stand {
    std::string_view design;
    std::string_view others; // Windows' English name, then the metric-compatible IPA face
};

constexpr std::array<Stand, 2> kStands{{
    {"ＭＳ Ｐゴシック", R"("MS PGothic", "IPAPGothic", "IPA Pゴシック")"},
    {"ＭＳ ゴシック", R"("MS Gothic", "IPAGothic", "IPAゴシック")"},
}};

} // namespace

std::string CssFontFamily(const TFont& font)
{
    std::string family = "\"" + font.Name + "\", ";
    for (const Stand& stand : kStands) {
        if (stand.design == font.Name)
            family.append(stand.others).append(", ");
    }
    family += font.Pitch == TFontPitch::Fixed ? "monospace" : "sans-serif";
    return family;
}
