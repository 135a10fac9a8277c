#pragma once

#include <cstdint>
#include <string>

// Seconds as the drill stores them: milliseconds / 1000 in extended precision, then stored as a
// double.
double SecondsFromMilliseconds(std::int32_t milliseconds);

// The time text: two decimals, right-aligned by blanks to at least six characters, from the
// eighteen significant digits that the extended-precision decimal conversion produces, rounded
// half up at the thousandths. Exact for every value SecondsFromMilliseconds returns.
std::string FormatSeconds(double seconds);
