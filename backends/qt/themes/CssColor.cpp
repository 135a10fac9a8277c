#include "CssColor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

struct Named {
    std::string_view name;
    std::uint32_t rgb;
};
// CSS's colour names, with the values GTK 3 gives them.
constexpr Named kNames[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

CssColor FromRgb(std::uint32_t rgb)
{
    return {(rgb >> 16 & 0xff) / 255.0, (rgb >> 8 & 0xff) / 255.0, (rgb & 0xff) / 255.0, 1};
}

double Clamped(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// GTK's shade(): lightness and saturation scaled in HLS, the hue and the opacity kept.
CssColor Shade(const CssColor& color, double factor)
{
    const double max = std::max({color.red, color.green, color.blue});
    const double min = std::min({color.red, color.green, color.blue});
    double lightness = (max + min) / 2;
    double saturation = 0;
    double hue = 0;
    if (max != min) {
        const double delta = max - min;
        saturation = lightness <= 0.5 ? delta / (max + min) : delta / (2 - max - min);
        if (color.red == max)
            hue = (color.green - color.blue) / delta;
        else if (color.green == max)
            hue = 2 + (color.blue - color.red) / delta;
        else
            hue = 4 + (color.red - color.green) / delta;
        hue *= 60;
        if (hue < 0)
            hue += 360;
    }
    lightness = Clamped(lightness * factor);
    saturation = Clamped(saturation * factor);
    if (saturation == 0)
        return {lightness, lightness, lightness, color.alpha};
    const double m2 = lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2 * lightness - m2;
    const auto channel = [&](double h) {
        h = std::fmod(h + 360, 360);
        if (h < 60)
            return m1 + (m2 - m1) * h / 60;
        if (h < 180)
            return m2;
        if (h < 240)
            return m1 + (m2 - m1) * (240 - h) / 60;
        return m1;
    };
    return {channel(hue + 120), channel(hue), channel(hue - 120), color.alpha};
}

// A reader of one value, by recursive descent; any error leaves `failed` set.
class Parser {
public:
    Parser(std::string_view text, const CssColorLookup& lookup) : text_(text), lookup_(lookup) {}

    std::optional<CssColor> Whole()
    {
        const auto color = Color();
        Blanks();
        if (!color || at_ != text_.size())
            return std::nullopt;
        return color;
    }

private:
    std::optional<CssColor> Color()
    {
        // Deeper than any theme nests, and short of the stack's end.
        if (++depth_ > 64)
            return std::nullopt;
        const auto color = Term();
        --depth_;
        return color;
    }

    std::optional<CssColor> Term()
    {
        Blanks();
        if (Take('@')) {
            const std::string_view name = Name();
            return name.empty() ? std::nullopt : lookup_(std::string(name));
        }
        if (Take('#'))
            return Hash();
        const std::string name = Lower(Name());
        Blanks();
        if (!Take('('))
            return Keyword(name);
        std::optional<CssColor> color = Function(name);
        Blanks();
        if (!Take(')'))
            return std::nullopt;
        return color;
    }

    std::optional<CssColor> Function(const std::string& name)
    {
        if (name == "rgb" || name == "rgba")
            return Rgb(name == "rgba");
        if (name == "lighter" || name == "darker") {
            const auto color = Color();
            return color ? std::optional(Shade(*color, name == "lighter" ? 1.3 : 0.7)) : std::nullopt;
        }
        if (name == "shade" || name == "alpha") {
            const auto color = Color();
            const auto factor = Comma() ? Number() : std::nullopt;
            if (!color || !factor)
                return std::nullopt;
            if (name == "shade")
                return Shade(*color, *factor);
            return CssColor{color->red, color->green, color->blue, Clamped(color->alpha * *factor)};
        }
        if (name == "mix") {
            const auto from = Color();
            const auto to = Comma() ? Color() : std::nullopt;
            const auto factor = Comma() ? Number() : std::nullopt;
            if (!from || !to || !factor)
                return std::nullopt;
            const auto mix = [&](double a, double b) { return Clamped(a + (b - a) * *factor); };
            return CssColor{mix(from->red, to->red), mix(from->green, to->green), mix(from->blue, to->blue),
                            mix(from->alpha, to->alpha)};
        }
        return std::nullopt;
    }

    // Three channels, each a number to 255 or a percentage, and for rgba() the opacity.
    std::optional<CssColor> Rgb(bool withAlpha)
    {
        std::array<double, 4> channels = {0, 0, 0, 1};
        for (std::size_t i = 0; i < (withAlpha ? 4u : 3u); ++i) {
            if (i > 0 && !Comma())
                return std::nullopt;
            const auto number = Number();
            if (!number)
                return std::nullopt;
            Blanks();
            const bool percent = Take('%');
            channels[i] = Clamped(percent ? *number / 100 : i < 3 ? *number / 255 : *number);
        }
        return CssColor{channels[0], channels[1], channels[2], channels[3]};
    }

    std::optional<CssColor> Hash()
    {
        const std::string_view digits = Name();
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        if (digits.size() == 6)
            return FromRgb(value);
        if (digits.size() == 3)
            return FromRgb((value >> 8 & 0xf) * 0x110000 | (value >> 4 & 0xf) * 0x1100 | (value & 0xf) * 0x11);
        return std::nullopt;
    }

    static std::optional<CssColor> Keyword(const std::string& name)
    {
        if (name == "transparent")
            return CssColor{0, 0, 0, 0};
        for (const Named& named : kNames) {
            if (named.name == name)
                return FromRgb(named.rgb);
        }
        return std::nullopt;
    }

    std::optional<double> Number()
    {
        Blanks();
        double number = 0;
        const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + text_.size(), number);
        if (error != std::errc() || !std::isfinite(number))
            return std::nullopt;
        at_ = static_cast<std::size_t>(end - text_.data());
        return number;
    }

    bool Comma()
    {
        Blanks();
        return Take(',');
    }

    std::string_view Name()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_' || text_[at_] == '-'))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    static std::string Lower(std::string_view text)
    {
        std::string lower(text);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    }

    bool Take(char c)
    {
        if (at_ >= text_.size() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    void Blanks()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    std::string_view text_;
    const CssColorLookup& lookup_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

} // namespace

std::optional<CssColor> ParseCssColor(std::string_view value, const CssColorLookup& lookup)
{
    return Parser(value, lookup).Whole();
}

std::uint32_t Over(const CssColor& color, std::uint32_t below)
{
    const auto channel = [&](double top, int shift) {
        const double under = (below >> shift & 0xff) / 255.0;
        return static_cast<std::uint32_t>(std::lround((top * color.alpha + under * (1 - color.alpha)) * 255)) << shift;
    };
    return channel(color.red, 16) | channel(color.green, 8) | channel(color.blue, 0);
}
