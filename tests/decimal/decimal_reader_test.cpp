// What the reader takes as the number, the digit and exponent rules, and the
// outcomes of the conversion to a single-precision element.
#include "decimal/decimal_reader.h"
#include "decimal_reference.h"
#include "typed_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace {

using quorlap::decimal::convert_single;
using quorlap::decimal::read_decimal;
using quorlap::decimal::SingleOutcome;
using quorlap::test::bits_of;
using quorlap::test::cat;

quorlap::decimal::DecimalReading read(const std::string& text) {
    return read_decimal(text.data(), static_cast<int>(text.size()));
}

struct TakenCase {
    const char* text;
    int taken;
    double value; // 0 when no digits
    bool no_digits;
};

TEST(DecimalReader, TakesTheLongestNumberAtTheStart) {
    const TakenCase cases[] = {
        {"5", 1, 5.0, false},        {"  5.0", 5, 5.0, false},    {"\t\r\n7", 4, 7.0, false},
        {"2.5e1", 5, 25.0, false},   {"2.5E1", 5, 25.0, false},   {"2.5d1", 5, 25.0, false},
        {"2.5D+01", 7, 25.0, false}, {"1.5+3", 5, 1500.0, false}, {"5-3", 3, 0.005, false},
        {"5.-3", 4, 0.005, false},   {"5.e3", 4, 5000.0, false},  {".5", 2, 0.5, false},
        {"+.5", 3, 0.5, false},      {"5.", 2, 5.0, false},       {"-0", 2, -0.0, false},
        {"00012", 5, 12.0, false},   {"0.000", 5, 0.0, false},    {"-0e5", 4, -0.0, false},
        {"5e", 1, 5.0, false},       {"5e+", 1, 5.0, false},      {"5ee3", 1, 5.0, false},
        {"1.5-", 3, 1.5, false},     {"1e5.5", 3, 1e5, false},    {"0x10", 1, 0.0, false},
        {"1q5", 1, 1.0, false},      {"3d-2x", 4, 0.03, false},   {"5,", 1, 5.0, false},
        {"1 2", 1, 1.0, false},      {"abc", 0, 0.0, true},       {"T", 0, 0.0, true},
        {".", 0, 0.0, true},         {"+", 0, 0.0, true},         {"  +", 2, 0.0, true},
        {"-.e3", 0, 0.0, true},      {"+-5", 0, 0.0, true},       {"", 0, 0.0, true},
    };
    for (const auto& c : cases) {
        const auto r = read(c.text);
        EXPECT_EQ(r.taken, c.taken) << '"' << c.text << '"';
        EXPECT_EQ(r.no_digits, c.no_digits) << '"' << c.text << '"';
        EXPECT_EQ(bits_of(r.value), bits_of(c.value)) << '"' << c.text << '"';
        EXPECT_FALSE(r.beyond_binary64 || r.below_binary64_normal) << '"' << c.text << '"';
    }
}

// Only the first 24 significant digits count, rounded half up at the 25th;
// the result is then the nearest double to those digits.
TEST(DecimalReader, KeepsTwentyFourSignificantDigits) {
    const std::string tie = "9007199254740993"; // 2^53 + 1: halfway between two doubles
    const std::string eight_zeros(8, '0');
    struct Case {
        std::string text;
        double value;
    } cases[] = {
        {tie, 9007199254740992.0}, // ties to even
        {cat(tie, ".", eight_zeros, "5"), 9007199254740994.0},
        // Above the tie, but the cut at 24 digits leaves the tie itself.
        {cat(tie, ".", eight_zeros, "4999999"), 9007199254740992.0},
        {cat("0.000", tie, eight_zeros, "4999999e19"), 9007199254740992.0},
        {cat(std::string(24, '9'), "5"), 1e25},
        {cat(std::string(24, '9'), "4"), 999999999999999999999999e1},
        {cat("1", std::string(400, '0'), "e-300"), 1e100},
        {cat("1", std::string(400, '0'), ".5e-300"), 1e100},
        {cat("0.", std::string(400, '0'), "1e500"), 1e99},
    };
    for (const auto& c : cases) {
        const auto r = read(c.text);
        EXPECT_EQ(bits_of(r.value), bits_of(c.value)) << c.text;
        EXPECT_EQ(r.taken, static_cast<int>(c.text.size())) << c.text;
    }
}

TEST(DecimalReader, PowersOfTenBeyondTheLimits) {
    const double inf = std::bit_cast<double>(quorlap::test::infinity_bits);
    struct Case {
        std::string text;
        double value;
        bool beyond_binary64, below_binary64_normal;
    } cases[] = {
        {"1e5200", inf, true, false},
        {"-1e5201", -inf, true, false},
        {"1e99999999999999999999", inf, true, false},
        {cat("1", std::string(5300, '0')), inf, true, false},
        {"1e-5200", 0.0, false, true},
        {"-1e-99999999999999999999", -0.0, false, true},
        {"1e-320", 1e-320, false, true},
        {"2.2250738585072014e-308", 2.2250738585072014e-308, false, false},
        // The exponent counts as 5201 before the point's shift applies.
        {cat("0.", std::string(4999, '0'), "1e5300"), 1e201, false, false},
        // A zero keeps the power-of-ten limits: with no significant digit
        // the exponent alone is the power.
        {"0e5200", 0.0, false, false},
        {"0.00e5201", inf, true, false},
        {"-0e-5201", -0.0, false, true},
    };
    for (const auto& c : cases) {
        const auto r = read(c.text);
        EXPECT_EQ(bits_of(r.value), bits_of(c.value)) << c.text.substr(0, 40);
        EXPECT_EQ(r.beyond_binary64, c.beyond_binary64) << c.text.substr(0, 40);
        EXPECT_EQ(r.below_binary64_normal, c.below_binary64_normal) << c.text.substr(0, 40);
        EXPECT_EQ(r.taken, static_cast<int>(c.text.size())) << c.text.substr(0, 40);
    }
}

// Texts of the characters a number is made of, in any order, each in a
// buffer of its exact size: the reader must stay inside it, the part it takes
// must read the same on its own, and the single-precision conversion must
// agree with the reading.
TEST(DecimalReader, ArbitraryTextsAreReadWithinTheirLength) {
    static constexpr char alphabet[] = "0123456789000999..eEdD++--  x\xB9\xFF";
    std::mt19937_64 rng(11);
    for (int i = 0; i < 100000; ++i) {
        const int length = static_cast<int>(rng() % 41);
        const std::unique_ptr<char[]> text(new char[static_cast<std::size_t>(length) + 1]);
        for (std::size_t j = 0; j < static_cast<std::size_t>(length); ++j)
            text[j] = alphabet[rng() % (sizeof alphabet - 1)];
        const auto r = read_decimal(text.get(), length);
        ASSERT_GE(r.taken, 0);
        ASSERT_LE(r.taken, length);
        const std::unique_ptr<char[]> prefix(new char[static_cast<std::size_t>(r.taken) + 1]);
        std::copy(text.get(), text.get() + r.taken, prefix.get());
        const auto again = read_decimal(prefix.get(), r.taken);
        const std::string shown(text.get(), static_cast<std::size_t>(length));
        ASSERT_EQ(again.taken, r.taken) << shown;
        ASSERT_EQ(bits_of(again.value), bits_of(r.value)) << shown;
        ASSERT_EQ(again.no_digits, r.no_digits) << shown;

        // The single-precision outcome, by its rules, from the reading.
        const auto single = convert_single(text.get(), length);
        const std::uint64_t magnitude = bits_of(r.value) & ~quorlap::test::sign_bit;
        const SingleOutcome expected = r.beyond_binary64  ? SingleOutcome::beyond_binary64
                                       : r.taken < length ? SingleOutcome::text_left_over
                                       : magnitude > quorlap::test::single_limit_bits
                                           ? SingleOutcome::beyond_binary32
                                           : SingleOutcome::stored;
        ASSERT_EQ(single.outcome, expected) << shown;
        if (expected == SingleOutcome::stored) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(single.value),
                      std::bit_cast<std::uint32_t>(static_cast<float>(r.value)))
                << shown;
        }
    }
}

struct SingleCase {
    std::string text;
    SingleOutcome outcome;
    std::uint32_t bits; // when stored
};

constexpr auto stored = SingleOutcome::stored;
constexpr auto beyond_binary64 = SingleOutcome::beyond_binary64;
constexpr auto text_left_over = SingleOutcome::text_left_over;
constexpr auto beyond_binary32 = SingleOutcome::beyond_binary32;

void expect_single(const SingleCase& c) {
    const auto s = convert_single(c.text.data(), static_cast<int>(c.text.size()));
    EXPECT_EQ(s.outcome, c.outcome) << c.text;
    if (s.outcome == stored && c.outcome == stored) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s.value), c.bits) << c.text;
    }
}

TEST(ConvertSingle, TypedNumbersGiveTheirValueOrRefusal) {
    for (const auto& n : quorlap::test::typed_numbers) expect_single({n.text, n.outcome, n.bits});
}

// Integers below 2^24 are placed straight as binary32 bits; from 2^24 on
// they round like any other value.
TEST(ConvertSingle, IntegersOnEitherSideOfTwoToTheTwentyFour) {
    const SingleCase cases[] = {
        {"1", stored, 0x3F800000},         {"-1", stored, 0xBF800000},
        {"8388609", stored, 0x4B000001},   {"16777215", stored, 0x4B7FFFFF},
        {"-16777215", stored, 0xCB7FFFFF}, {"16777216", stored, 0x4B800000},
        {"16777217", stored, 0x4B800000},  {"16777219", stored, 0x4B800002},
    };
    for (const auto& c : cases) expect_single(c);
}

TEST(ConvertSingle, ChecksInOrderBeyondBinary64ThenLeftOverTextThenBinary32) {
    const SingleCase cases[] = {
        {"1e400x", beyond_binary64, 0},
        {"1e39x", text_left_over, 0},
        {"1e-400x", text_left_over, 0},
    };
    for (const auto& c : cases) expect_single(c);
}

// The limit is the largest binary32 value plus 2^75: the double nearest to the
// first text is exactly that and is accepted, the next double up is not.
TEST(ConvertSingle, RangeLimitIsHalfwayToTheNextDoubleStep) {
    const SingleCase cases[] = {
        {"340282346638528897590636046441678635008", stored, 0x7F7FFFFF},
        {"-340282346638528897590636046441678635008", stored, 0xFF7FFFFF},
        {"340282346638528935369567909398840344576", beyond_binary32, 0},
        {"-340282346638528935369567909398840344576", beyond_binary32, 0},
        {"3.4028235e38", beyond_binary32, 0},
    };
    for (const auto& c : cases) expect_single(c);
}

// Narrowing rounds the nearest double, not the decimal value: a text just above
// a binary32 tie whose nearest double is the tie itself goes to the even side.
TEST(ConvertSingle, RoundsTwiceThroughTheNearestDouble) {
    const SingleCase cases[] = {
        // 1 + 2^-24 is 1.000000059604644775390625; cut to 24 digits it rounds up.
        {"1.000000059604644775390625", stored, 0x3F800000},
        {"1.000000059604645", stored, 0x3F800001}, // the next double up
        // 2^-150, half the smallest subnormal, and texts just above it.
        {"7.00649232162408535461865e-46", stored, 0x00000000},
        {"7.006492321624087e-46", stored, 0x00000001},
        {"1.401298464324817e-45", stored, 0x00000001},
        {"-1.1754942e-38", stored, 0x807FFFFF},
        {"1.1754943508222875e-38", stored, 0x00800000},
    };
    for (const auto& c : cases) expect_single(c);
}

} // namespace
