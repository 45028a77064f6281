// The condensed number follows the value grammar a character at a time,
// apart from the scan that the conversion makes: the conversion takes texts
// of any length, so it can judge the summary. The short text must convert
// to what the whole text converts to, for every form of sign, digits, point,
// exponent and what follows, in binary64 as well as in binary32, where a
// digit too few or too many would mostly vanish.
#include "decimal/condensed_number.h"
#include "decimal/decimal_reader.h"
#include "decimal_reference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using quorlap::test::cat;
namespace decimal = quorlap::decimal;

std::string run(char c, std::size_t count) {
    return std::string(count, c);
}

bool same_conversion(decimal::SingleConversion a, decimal::SingleConversion b) {
    return a.outcome == b.outcome &&
           (a.outcome != decimal::SingleOutcome::stored ||
            std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value));
}

bool same_reading(decimal::DecimalReading a, decimal::DecimalReading b) {
    return std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value) &&
           a.no_digits == b.no_digits && a.beyond_binary64 == b.beyond_binary64 &&
           a.below_binary64_normal == b.below_binary64_normal;
}

TEST(CondensedNumber, ConvertsLikeTheWholeText) {
    const std::vector<std::string> signs = {"", "-", "+"};
    const std::vector<std::string> integers = {
        "",
        "0",
        run('0', 300),
        "1",
        "7",
        "12345678901234567890123456789",
        run('9', 30),
        run('1', 300),
        cat("5", run('0', 300)),
        cat("1234567890123456789012345", run('0', 40), "1"),
    };
    const std::vector<std::string> fractions = {
        "",
        ".",
        ".5",
        cat(".", run('0', 300), "25"),
        cat(".", run('3', 300)),
        ".000",
        ".12345678901234567890123451",
        // After "1", 1 + 2^-53 (a binary64 midpoint) lies between the two
        // roundings to 24 digits: the 25th digit decides.
        ".000000000000000111022305",
    };
    const std::vector<std::string> exponents = {
        "",      "e5",     "E-7",    "d+300", "-300", cat("e", run('0', 300), "12"),
        "e9999", "e-9999", "e-5300", "e",     "e+",   "+5201",
    };
    const std::vector<std::string> tails = {"", "x", ".1", "e5", "-", ","};

    int mismatches = 0;
    for (const auto& sign : signs)
        for (const auto& integer : integers)
            for (const auto& fraction : fractions)
                for (const auto& exponent : exponents)
                    for (const auto& tail : tails) {
                        const std::string text = cat(sign, integer, fraction, exponent, tail);
                        decimal::CondensedNumber condensed;
                        for (char c : text) condensed.add(c);
                        char shorter[decimal::condensed_text_max];
                        const int length = condensed.compose(shorter);
                        const auto whole =
                            decimal::convert_single(text.data(), static_cast<int>(text.size()));
                        const auto brief = decimal::convert_single(shorter, length);
                        const bool same =
                            same_conversion(whole, brief) &&
                            same_reading(
                                decimal::read_decimal(text.data(), static_cast<int>(text.size())),
                                decimal::read_decimal(shorter, length));
                        if (!same && ++mismatches <= 10) {
                            ADD_FAILURE()
                                << "'" << text.substr(0, 60) << "' (" << text.size() << ") as '"
                                << std::string(shorter, static_cast<std::size_t>(length)) << "'";
                        }
                    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
