#include "ExtendedFloat.h"

#include <bit>

namespace {

int BitLength(UInt128 value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0)
        return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// value / 2^drop rounded to an integer, ties to even. `truncated` says that value itself lies
// below the true one, which turns an apparent tie into a round-up.
UInt128 ShiftRightRounded(UInt128 value, int drop, bool truncated)
{
    if (drop == 0)
        return value;
    const UInt128 rest = value & ((UInt128{1} << drop) - 1);
    const UInt128 half = UInt128{1} << (drop - 1);
    UInt128 kept = value >> drop;
    if (rest > half || (rest == half && (truncated || (kept & 1) != 0)))
        ++kept;
    return kept;
}

} // namespace

ExtendedFloat RoundQuotient(UInt128 numerator, std::uint64_t denominator, int exponent, int bits)
{
    if (numerator == 0)
        return {};
    // With the numerator filling 128 bits, the quotient has at least 65: always some to round off.
    const int widen = 128 - BitLength(numerator);
    numerator <<= widen;
    exponent -= widen;
    const UInt128 quotient = numerator / denominator;
    const bool truncated = numerator % denominator != 0;
    const int drop = BitLength(quotient) - bits;
    UInt128 kept = ShiftRightRounded(quotient, drop, truncated);
    exponent += drop;
    if (BitLength(kept) > bits) { // rounding carried into a new leading bit
        kept >>= 1;
        ++exponent;
    }
    const int pad = 64 - bits;
    return {static_cast<std::uint64_t>(kept) << pad, exponent - pad};
}

std::uint64_t RoundToInteger(ExtendedFloat value)
{
    return static_cast<std::uint64_t>(ShiftRightRounded(value.significand, -value.exponent, false));
}
