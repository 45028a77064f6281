// The reader against the standard library on the canonical form of each text:
// random texts over the whole exponent range, midpoints between adjacent
// doubles written out in full, and exact ties.
#include "decimal/decimal_reader.h"
#include "decimal_reference.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using quorlap::decimal::convert_single;
using quorlap::decimal::read_decimal;
using quorlap::decimal::SingleOutcome;
using quorlap::test::bits_of;
using quorlap::test::canonical;
using quorlap::test::cat;
using quorlap::test::exact_decimal;
using quorlap::test::expected_bits;

using quorlap::test::infinity_bits;
using quorlap::test::sign_bit;
using quorlap::test::single_limit_bits;

constexpr std::uint64_t smallest_normal_bits = std::uint64_t{1} << 52;

// Reads text and checks value, flags and count against value digits * 10^exponent.
void expect_reads_as(const std::string& text, bool negative, const std::string& digits,
                     long long exponent) {
    const std::uint64_t expected = expected_bits(digits, exponent);
    const auto r = read_decimal(text.data(), static_cast<int>(text.size()));
    const std::uint64_t got = bits_of(r.value);
    ASSERT_EQ(got, expected | (negative ? sign_bit : 0))
        << "text " << text << ", canonical " << canonical(digits, exponent);
    ASSERT_EQ(r.taken, static_cast<int>(text.size())) << text;
    ASSERT_FALSE(r.no_digits) << text;
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    ASSERT_EQ(r.beyond_binary64, expected == infinity_bits) << text;
    ASSERT_EQ(r.below_binary64_normal, !zero && expected < smallest_normal_bits) << text;

    // The whole text is the number, so the single-precision outcome follows
    // from the double alone.
    const auto s = convert_single(text.data(), static_cast<int>(text.size()));
    if (expected == infinity_bits) {
        ASSERT_EQ(s.outcome, SingleOutcome::beyond_binary64) << text;
    } else if (expected > single_limit_bits) {
        ASSERT_EQ(s.outcome, SingleOutcome::beyond_binary32) << text;
    } else {
        ASSERT_EQ(s.outcome, SingleOutcome::stored) << text;
        const float narrowed = static_cast<float>(quorlap::test::from_bits(expected));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(s.value),
                  std::bit_cast<std::uint32_t>(negative ? -narrowed : narrowed))
            << text;
    }
}

struct Binary {
    std::uint64_t m;
    int e;
};

Binary decode(std::uint64_t bits) {
    const int field = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & (smallest_normal_bits - 1);
    if (field == 0) return {fraction, -1074};
    return {fraction | smallest_normal_bits, field - 1075}; // infinity as 2^1024
}

// The exact midpoint between the double with these bits and the next one up.
quorlap::test::DecimalText midpoint_after(std::uint64_t bits) {
    const Binary a = decode(bits), b = decode(bits + 1);
    return exact_decimal(a.m + (b.m << (b.e - a.e)), a.e - 1);
}

// digits plus or minus one unit in the last place (digits has no leading zero).
std::string step(std::string digits, int direction) {
    std::size_t i = digits.size();
    const char wrap = direction > 0 ? '9' : '0';
    while (i > 0 && digits[i - 1] == wrap) digits[--i] = direction > 0 ? '0' : '9';
    if (i == 0) return direction > 0 ? cat("1", digits) : digits;
    digits[i - 1] = static_cast<char>(digits[i - 1] + direction);
    return digits;
}

std::string scientific(const std::string& digits, long long exponent) {
    return cat(digits.substr(0, 1), ".", digits.substr(1), "e",
               std::to_string(exponent + static_cast<long long>(digits.size()) - 1));
}

TEST(ConversionAccuracy, RandomTextsMatchTheStandardLibrary) {
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 200000; ++i) {
        const auto n = quorlap::test::random_number_text(rng);
        expect_reads_as(n.text, n.negative, n.digits, n.exponent);
        if (HasFatalFailure()) return;
    }
}

TEST(ConversionAccuracy, MidpointsAndTheirNeighbours) {
    std::mt19937_64 rng(7);
    std::vector<std::uint64_t> doubles = {
        0,                  // half the smallest subnormal
        1,                  // between the two smallest subnormals
        0x000FFFFFFFFFFFFF, // largest subnormal and smallest normal
        0x0010000000000000, //
        0x7FEFFFFFFFFFFFFF, // largest finite and the overflow threshold
        0x7FEFFFFFFFFFFFFE, //
        0x3FF0000000000000, // 1
        0x4340000000000000, // 2^53, where integers stop being exact
        0x3FEFFFFFFFFFFFFF, // just below 1
    };
    for (int i = 0; i < 20000; ++i)
        doubles.push_back(std::uniform_int_distribution<std::uint64_t>(0, infinity_bits - 2)(rng));
    for (const std::uint64_t bits : doubles) {
        const auto mid = midpoint_after(bits);
        for (const std::string& digits : {mid.digits, step(mid.digits, 1), step(mid.digits, -1)}) {
            expect_reads_as(cat(digits, "e", std::to_string(mid.exponent)), false, digits,
                            mid.exponent);
            expect_reads_as(cat("-", scientific(digits, mid.exponent)), true, digits, mid.exponent);
            if (HasFatalFailure()) return;
        }
    }
}

// Midpoints with at most 24 significant digits are read exactly: they must
// round to the even neighbour, whichever way the text is written.
TEST(ConversionAccuracy, ExactTiesGoToEven) {
    std::mt19937_64 rng(99);
    int ties = 0;
    while (ties < 5000) {
        const std::uint64_t m = (std::uint64_t{1} << 52) | (rng() >> 12);
        const int e = std::uniform_int_distribution<int>(-16, 30)(rng);
        // Midpoint of m * 2^e and (m + 1) * 2^e.
        const auto mid = exact_decimal(2 * m + 1, e - 1);
        if (mid.digits.size() > 24) continue;
        ++ties;
        const std::uint64_t even = ((m & 1) == 0 ? m : m + 1) * 2; // in units of 2^(e-1)
        const auto even_decimal = exact_decimal(even, e - 1);
        const std::uint64_t expected = expected_bits(even_decimal.digits, even_decimal.exponent);
        ASSERT_EQ(expected_bits(mid.digits, mid.exponent), expected) << mid.digits;

        const int zeros = std::uniform_int_distribution<int>(0, 11)(rng);
        const std::string padded = mid.digits + std::string(static_cast<std::size_t>(zeros), '0');
        const long long exponent = mid.exponent - zeros;
        const std::string texts[] = {
            cat(padded, "e", std::to_string(exponent)),
            scientific(padded, exponent),
            cat("0.000", padded, "d",
                std::to_string(exponent + 3 + static_cast<long long>(padded.size()))),
        };
        for (const std::string& text : texts) {
            const auto r = read_decimal(text.data(), static_cast<int>(text.size()));
            ASSERT_EQ(bits_of(r.value), expected) << text;
        }
    }
}

} // namespace
