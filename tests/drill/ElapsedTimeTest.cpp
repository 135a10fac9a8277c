/*
 * Checks the conversion of milliseconds to seconds and the text made from them, which has two
 * decimals and is padded to six characters. Fixed examples pin the rounding of ties, and integer
 * arithmetic predicts the text wherever there is no tie. Where long double has a 64-bit mantissa,
 * a second implementation is compared with the code under test over dense ranges, around critical
 * values and on a random sample.
 */
#include "drill/ElapsedTime.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::string TimeText(std::int32_t milliseconds)
{
    return FormatSeconds(SecondsFromMilliseconds(milliseconds));
}

struct Example {
    std::int32_t milliseconds;
    const char* text;
};

TEST(ElapsedTime, ShowsTheDocumentedExamples)
{
    // clang-format off
    const Example examples[] = {
        {0, "  0.00"},      {105, "  0.11"},    {125, "  0.13"},     {1005, "  1.00"},
        {2675, "  2.67"},   {9999, " 10.00"},   {12300, " 12.30"},   {123456, "123.46"},
        {1234500, "1234.50"}, {-1500, " -1.50"}, {2147483647, "2147483.65"},
    };
    // clang-format on
    for (const auto& [milliseconds, text] : examples)
        EXPECT_EQ(TimeText(milliseconds), text) << milliseconds << " ms";
}

TEST(ElapsedTime, TwelveSubSecondTiesJustBelowTheirDoubleRoundUp)
{
    // clang-format off
    const Example roundedUp[] = {
        {15, "  0.02"},  {45, "  0.05"},  {75, "  0.08"},  {105, "  0.11"},  {155, "  0.16"},  {185, "  0.19"},
        {215, "  0.22"}, {245, "  0.25"}, {435, "  0.44"}, {495, "  0.50"}, {745, "  0.75"}, {995, "  1.00"},
    };
    // clang-format on
    for (const auto& [milliseconds, text] : roundedUp)
        EXPECT_EQ(TimeText(milliseconds), text) << milliseconds << " ms";
    // Other sub-second ties whose double lies below the tie round down, as the double says.
    EXPECT_EQ(TimeText(145), "  0.14");
    EXPECT_EQ(TimeText(285), "  0.28");
    EXPECT_EQ(TimeText(615), "  0.61");
}

// Without a tie at the thousandths, the text is the exact time rounded to hundredths.
TEST(ElapsedTime, NonTiesAreExactlyRounded)
{
    for (std::int32_t ms = 0; ms <= 2'000'000; ++ms) {
        if (ms % 10 == 5)
            continue;
        // Adding 5 before the division rounds to nearest: 9999 gives 1000 hundredths, shown as
        // 10.00.
        const std::int32_t hundredths = (ms + 5) / 10;
        char expected[32];
        std::snprintf(expected, sizeof expected, "%3d.%02d", hundredths / 100, hundredths % 100);
        ASSERT_EQ(TimeText(ms), expected) << ms << " ms";
    }
}

#if LDBL_MANT_DIG == 64

// The algorithm transcribed directly onto x87 extended precision: the independent reference.
double ReferenceSeconds(std::int32_t milliseconds)
{
    return static_cast<double>(static_cast<long double>(milliseconds) / 1000.0L);
}

std::string ReferenceText(double seconds)
{
    long double m = std::fabs(static_cast<long double>(seconds));
    int e = 0;
    // Scales m down by powers of ten and counts them in e. The factor 19728 / 65536 is just under
    // log10(2), so k never overshoots and m stays at least 1. The loop ends once m is below 16,
    // not 10: 12.3 is left as it is and yields 19 digits instead of 18.
    if (m >= 10) {
        for (;;) {
            const int b = std::ilogb(m);
            const int k = b * 19728 / 65536;
            if (k == 0)
                break;
            long double power = 1;
            for (int i = 0; i < k; ++i)
                power *= 10;
            m /= power;
            e += k;
        }
    }
    // Since m is below 16, the product stays under 1.6e18 and fits a long long.
    const long long y = std::llrint(m * 1e17L);
    std::string digits = std::to_string(y);
    // Values below 1 give fewer digits; the zeros restore one integer digit and 17 decimals.
    digits.insert(0, digits.size() < 18 ? 18 - digits.size() : 0, '0');
    // Digits down to the hundredths, then the thousandths digit.
    const std::size_t integerDigits = digits.size() - 17 + static_cast<std::size_t>(e);
    std::string kept = digits.substr(0, integerDigits + 2);
    if (digits[integerDigits + 2] >= '5') {
        std::size_t i = kept.size();
        // Carries through nines: 9.999 keeps 999, which turns into 000 and gets a leading 1,
        // giving 10.00.
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept = "1" + kept;
        else
            ++kept[i - 1];
    }
    std::string integerPart = kept.substr(0, kept.size() - 2);
    // For a lone 0 the search finds nothing, and the minimum then keeps that last zero.
    integerPart.erase(0, std::min(integerPart.find_first_not_of('0'), integerPart.size() - 1));
    std::string text = (seconds < 0 ? "-" : "") + integerPart + "." + kept.substr(kept.size() - 2);
    return std::string(text.size() < 6 ? 6 - text.size() : 0, ' ') + text;
}

::testing::AssertionResult SameAsReference(std::int32_t milliseconds)
{
    const double seconds = SecondsFromMilliseconds(milliseconds);
    if (seconds != ReferenceSeconds(milliseconds))
        return ::testing::AssertionFailure() << milliseconds << " ms: seconds " << seconds;
    const std::string text = FormatSeconds(seconds);
    const std::string reference = ReferenceText(seconds);
    if (text != reference)
        return ::testing::AssertionFailure()
            << milliseconds << " ms: \"" << text << "\", reference \"" << reference << '"';
    return ::testing::AssertionSuccess();
}

void ExpectSameAsReference(std::int64_t from, std::int64_t to)
{
    // Counting in 64 bits lets the loop pass INT32_MAX and end. A range wholly outside 32 bits
    // becomes empty, so callers need not clamp.
    for (std::int64_t ms = std::max<std::int64_t>(from, INT32_MIN); ms <= std::min<std::int64_t>(to, INT32_MAX); ++ms)
        ASSERT_TRUE(SameAsReference(static_cast<std::int32_t>(ms)));
}

TEST(ElapsedTimeAgainstExtendedPrecision, EveryMillisecondUpToTenMillion)
{
    ExpectSameAsReference(0, 10'000'000);
}

TEST(ElapsedTimeAgainstExtendedPrecision, AroundEveryPowerOfTenAndOfTwo)
{
    std::vector<std::int64_t> centres;
    for (std::int64_t power = 10; power <= INT32_MAX; power *= 10)
        centres.push_back(power);
    for (int bit = 1; bit <= 31; ++bit) {
        centres.push_back(std::int64_t{1} << bit); // in milliseconds
        centres.push_back(std::int64_t{1000} << bit); // in seconds
    }
    centres.push_back(16'000'000); // from 16000 s the scaling divides twice
    centres.push_back(0);
    centres.push_back(INT32_MIN);
    for (const std::int64_t centre : centres) {
        ExpectSameAsReference(centre - 2000, centre + 2000);
        ExpectSameAsReference(-centre - 2000, -centre + 2000);
        // The ASSERT in ExpectSameAsReference leaves only that function, so the loop has to stop
        // here itself.
        if (HasFatalFailure())
            return;
    }
}

TEST(ElapsedTimeAgainstExtendedPrecision, RandomSampleOverTheWholeRange)
{
    // The fixed seed repeats the same sample on every run, so a failure can be reproduced.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<std::int32_t> anyValue(INT32_MIN, INT32_MAX);
    for (int i = 0; i < 2'000'000; ++i) {
        ASSERT_TRUE(SameAsReference(anyValue(random)));
    }
}

#endif

} // namespace
