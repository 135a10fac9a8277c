#pragma once

#include <cstdint>

// Colours as 0xRRGGBB.

// WCAG 2's contrast ratio of two colours: 1 for the same luminance, 21 for black and white.
double ContrastRatio(std::uint32_t a, std::uint32_t b);

// The colour to write `text` in on `face`: the user's own where it reads there (4.5:1), else
// black or white, whichever stands out more; one of them always reaches 4.5:1. The face is kept:
// it is the window's look, and the text is what must be read.
std::uint32_t ReadableText(std::uint32_t text, std::uint32_t face);
