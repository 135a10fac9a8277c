#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A colour as GTK holds it: each channel and the opacity from 0 to 1.
struct CssColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

// The colour a sheet defines by a name, nothing when it defines none that can be had.
using CssColorLookup = std::function<std::optional<CssColor>(const std::string& name)>;

// What GTK 3 accepts as the value of `@define-color`: a colour's name, #rgb or #rrggbb, rgb() and
// rgba(), transparent, @name of a defined colour, and shade(), lighter(), darker(), alpha() and
// mix() of any of them, nested. Nothing when the value is none of these.
std::optional<CssColor> ParseCssColor(std::string_view value, const CssColorLookup& lookup);

// `color` painted on the opaque `below`, as 0xRRGGBB.
std::uint32_t Over(const CssColor& color, std::uint32_t below);
