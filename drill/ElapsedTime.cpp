/*
 * Turns milliseconds into seconds, and seconds into text, with ExtendedFloat's integer rounding.
 * Formatting scales the value below 16, takes its digits as one integer y, then picks the
 * hundredths out of y by division.
 */
#include "ElapsedTime.h"

#include "ExtendedFloat.h"

#include <array>
#include <cmath>

namespace {

// k runs from 0 to 18; anything else, a negative one included, makes at() throw.
std::uint64_t PowerOfTen(int k)
{
    static constexpr auto powers = [] {
        std::array<std::uint64_t, 19> table{};
        std::uint64_t power = 1;
        for (auto& entry : table) {
            entry = power;
            power *= 10;
        }
        return table;
    }();
    return powers.at(static_cast<std::size_t>(k));
}

ExtendedFloat FromDouble(double magnitude)
{
    if (magnitude == 0)
        return {};
    int exponent = 0;
    // The fraction lies in [0.5, 1), so scaling by 2^64 sets bit 63, as ExtendedFloat requires.
    const double fraction = std::frexp(magnitude, &exponent);
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

} // namespace

double SecondsFromMilliseconds(std::int32_t milliseconds)
{
    // Widened first: the magnitude of -2^31 does not fit in 32 bits.
    const auto magnitude = static_cast<std::uint64_t>(std::abs(std::int64_t{milliseconds}));
    const ExtendedFloat quotient = RoundQuotient(magnitude, 1000, 0);
    // Rounds again, to a double's 53 bits; a single direct rounding could differ in the last bit.
    const ExtendedFloat stored = RoundQuotient(quotient.significand, 1, quotient.exponent, 53);
    const double seconds = std::ldexp(static_cast<double>(stored.significand), stored.exponent);
    return milliseconds < 0 ? -seconds : seconds;
}

std::string FormatSeconds(double seconds)
{
    // Scale down by powers of ten, e counting them, while m is 16 or more: below that the step
    // would be 10^0.
    ExtendedFloat m = FromDouble(std::fabs(seconds));
    int e = 0;
    while (m.significand != 0 && m.Log2Floor() >= 4) {
        const int k = m.Log2Floor() * 19728 / 65536;
        m = RoundQuotient(m.significand, PowerOfTen(k), m.exponent);
        e += k;
    }
    // y's digits are the value's from the 10^e place down to the 10^(e-17) place.
    const std::uint64_t y = RoundToInteger(RoundQuotient(UInt128{m.significand} * PowerOfTen(17), 1, m.exponent));
    // For 123.456, e is 1 and y about 1.23456 × 10^18: 12345 hundredths, next digit 6, so 123.46.
    std::uint64_t hundredths = y / PowerOfTen(15 - e);
    if (y / PowerOfTen(14 - e) % 10 >= 5)
        ++hundredths;

    std::string text = seconds < 0 ? "-" : "";
    text += std::to_string(hundredths / 100);
    text += '.';
    text += static_cast<char>('0' + hundredths / 10 % 10);
    text += static_cast<char>('0' + hundredths % 10);
    if (text.size() < 6)
        text.insert(0, 6 - text.size(), ' ');
    return text;
}
