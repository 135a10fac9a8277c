#pragma once

#include <cstdint>

#ifndef __SIZEOF_INT128__
#error "the time text is computed with 128-bit integers"
#endif
__extension__ typedef unsigned __int128 UInt128;

// A non-negative binary floating-point value, significand × 2^exponent, with the 64-bit
// significand of x87 extended precision. It is rounded with integers, so that every compiler and
// architecture gets the same bits, whatever its long double is.
struct ExtendedFloat {
    std::uint64_t significand = 0; // bit 63 set, unless the value is 0
    int exponent = 0;

    int Log2Floor() const { return 63 + exponent; }
};

// numerator / denominator × 2^exponent rounded to `bits` (1 to 64) significant bits, ties to
// even. The denominator is below 2^63.
ExtendedFloat RoundQuotient(UInt128 numerator, std::uint64_t denominator, int exponent, int bits = 64);

// The value rounded to an integer, ties to even. The value is 0, or at least 1 and below 2^63.
std::uint64_t RoundToInteger(ExtendedFloat value);
