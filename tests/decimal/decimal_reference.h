// Reference values for the decimal reader tests: exact decimal expansions of
// binary values, and the reader's digit rules applied to a digit string, with
// the rounding itself left to the standard library.
#pragma once

#include <cstdint>
#include <string>

namespace quorlap::test {

inline constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t infinity_bits = 0x7FF0000000000000;
// The largest binary32 value plus 2^75: the largest binary64 magnitude that a
// single-precision element takes.
inline constexpr std::uint64_t single_limit_bits = 0x47EFFFFFE0000001;

// The parts one after the other. (Chains of operator+ on strings trip a false
// -Wrestrict in GCC 12 at -O3.)
template <class... Parts>
std::string cat(const Parts&... parts) {
    std::string s;
    ((s += parts), ...);
    return s;
}

// value = digits * 10^exponent.
struct DecimalText {
    std::string digits;
    long long exponent;
};

// The exact decimal value of m * 2^e, without leading or trailing zeros.
DecimalText exact_decimal(std::uint64_t m, int e);

// digits * 10^exponent cut to 24 significant digits, half up at the 25th, as
// "<digits>e<power>"; "0" when there is no non-zero digit.
std::string canonical(const std::string& digits, long long exponent);

// Bits of the magnitude nearest to the canonical form (std::from_chars), with
// infinity and zero where that reports the value out of range.
std::uint64_t expected_bits(const std::string& digits, long long exponent);

std::uint64_t bits_of(double d);
double from_bits(std::uint64_t bits);

} // namespace quorlap::test
