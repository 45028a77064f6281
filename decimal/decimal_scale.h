// Internal to the decimal library: exact leading decimal digits of a
// binary32 magnitude, in integer arithmetic.
//
// A finite non-zero magnitude is m * 2^e with m normalised to 24 bits. For
// k = 17 - floor(log10(2^(e+23))) the product m * 2^e * 10^k lies in
// [1e17, 2e18), and its integer part holds the first 18 or 19 significant
// digits. 10^k is kept as a 160-bit constant C times 2^b:
//  - k >= 0: C is 5^k shifted left, so the product is exact;
//  - k < 0: C = ceil(2^P / 5^-k) with P = 159 + bit length of 5^-k. With the
//    integer N = m * 2^(e+k) (e+k >= 36 whenever k < 0), floor(N * C / 2^P)
//    equals floor(N / 5^-k) as long as N * 5^-k <= 2^P; N / 5^-k < 2^61 and
//    5^-2k <= 5^42 < 2^98 make that hold.
// So the integer part is exact in both cases. Only 32x32->64 products are
// used: the same code runs where no 128-bit integer type exists.
#pragma once

#include "decimal/big_uint.h"
#include "decimal/binary_format.h"
#include "decimal/table_check.h"

#include <bit>
#include <cassert>
#include <cstdint>

namespace quorlap::decimal::detail {

struct Pow10Entry {
    std::uint32_t limb[5]; // C, least significant limb first, 2^159 <= C < 2^160
    int shift;             // b: 10^k is C * 2^b (exact for k >= 0)
};

inline constexpr int min_scale = -21; // k for the largest binary32 values
inline constexpr int max_scale = 62;  // k for the smallest subnormal

constexpr Pow10Entry entry_of(const BigUint& c, int shift) {
    if (c.bit_length() != 160) table_check_failed("constant not of 160 bits");
    Pow10Entry e{{0, 0, 0, 0, 0}, shift};
    for (int i = 0; i < 5; ++i) e.limb[i] = c.limb(i);
    return e;
}

constexpr Pow10Entry power_of_five_entry(int k) {
    BigUint c(1);
    if (!c.try_multiply_by_power_of_five(k)) table_check_failed("capacity");
    const int t = 160 - c.bit_length();
    if (!c.try_shift_left(t)) table_check_failed("capacity");
    return entry_of(c, k - t);
}

constexpr Pow10Entry reciprocal_entry(int j) {
    std::uint64_t d = 1;
    for (int i = 0; i < j; ++i) d *= 5;
    const int p = 159 + static_cast<int>(std::bit_width(d));
    // floor(2^p / 5^j), one division by 5 at a time (floor(floor(a / b) / c)
    // is floor(a / (b * c))), then rounded up: 5^j does not divide 2^p.
    BigUint c(1);
    if (!c.try_shift_left(p)) table_check_failed("capacity");
    for (int i = 0; i < j; ++i) c.divide(5);
    if (!c.try_add(1)) table_check_failed("capacity");
    return entry_of(c, -p - j);
}

struct Pow10Table {
    Pow10Entry entry[max_scale - min_scale + 1];
};

constexpr Pow10Table make_pow10_table() {
    Pow10Table t{};
    for (int k = min_scale; k <= max_scale; ++k)
        t.entry[k - min_scale] = k >= 0 ? power_of_five_entry(k) : reciprocal_entry(-k);
    return t;
}

inline constexpr Pow10Table pow10_table = make_pow10_table();

// floor(E * log10(2)), exact for |E| < 1650.
constexpr int floor_log10_pow2(int binary_exponent) {
    return (binary_exponent * 78913) >> 18;
}

// The integer part starts at bit 96 + sh of the product, and the extraction
// in exact_scaled needs 1 <= sh <= 31; check every binary exponent.
constexpr bool shifts_in_window() {
    constexpr int f = binary32::fraction_bits; // the binade of m * 2^e is e + f
    for (int e = binary32::min_subnormal_exponent - f; e <= binary32::max_exponent - f; ++e) {
        const int k = 17 - floor_log10_pow2(e + f);
        const int s = -(e + pow10_table.entry[k - min_scale].shift);
        if (s < 96 + 1 || s > 96 + 31) return false;
    }
    return true;
}
static_assert(shifts_in_window());

constexpr bool constants_normalised() {
    for (const auto& e : pow10_table.entry)
        if ((e.limb[4] >> 31) == 0) return false;
    return true;
}
static_assert(constants_normalised());

// A finite non-zero magnitude as m * 2^e with 2^23 <= m < 2^24.
struct Normalised {
    std::uint32_t m;
    int e;
};

constexpr Normalised normalise(std::uint32_t magnitude) {
    const std::uint32_t fraction = magnitude & binary32::fraction_mask;
    const int biased = static_cast<int>(magnitude >> binary32::fraction_bits);
    if (biased == 0) {
        const int z = std::countl_zero(fraction) - (31 - binary32::fraction_bits);
        return {fraction << z, binary32::min_subnormal_exponent - z};
    }
    return {fraction | binary32::implicit_bit, biased - binary32::bias - binary32::fraction_bits};
}

struct ExactScaled {
    std::uint64_t x; // floor(m * 2^e * 10^(17 - fl)), 1e17 <= x < 2e18
    int fl;          // floor(log10(2^(e+23)))
};

constexpr ExactScaled exact_scaled(Normalised v) {
    const int fl = floor_log10_pow2(v.e + binary32::fraction_bits);
    assert(17 - fl >= min_scale && 17 - fl <= max_scale);
    const Pow10Entry& c = pow10_table.entry[17 - fl - min_scale];
    const std::uint64_t m = v.m;

    // m * C over six limbs; only the carries of the low three are needed.
    std::uint64_t t = m * c.limb[0];
    t = (t >> 32) + m * c.limb[1];
    t = (t >> 32) + m * c.limb[2];
    t = (t >> 32) + m * c.limb[3];
    const std::uint32_t p3 = static_cast<std::uint32_t>(t);
    t = (t >> 32) + m * c.limb[4];
    const std::uint64_t top = t; // bits 128..183 of the product
    const int sh = -(v.e + c.shift) - 96;
    assert(sh >= 1 && sh <= 31); // as shifts_in_window checks
    return {(top << (32 - sh)) | (p3 >> sh), fl};
}

inline constexpr std::uint64_t ten_to_16 = 10000000000000000u;
inline constexpr std::uint64_t ten_to_17 = 100000000000000000u;
inline constexpr std::uint64_t ten_to_18 = 1000000000000000000u;

struct ScaledDigits {
    std::uint64_t digits; // d1..d17 as an integer, 1e16 <= digits < 1e17
    int exponent;         // n with 10^(n-1) <= value < 10^n, after the carry
};

// The first 18 significant digits of the exact value, rounded to 17 (half up
// on the 18th). magnitude: binary32 bits of a finite non-zero value, sign clear.
inline ScaledDigits scaled_digits(std::uint32_t magnitude) {
    const ExactScaled s = exact_scaled(normalise(magnitude));
    // 18 or 19 digits: cut to 18 and round half up at the 18th, in one step
    // (floor((floor(x / 10) + 5) / 10) is floor((x + 50) / 100)).
    const bool nineteen = s.x >= ten_to_18;
    std::uint64_t y = nineteen ? (s.x + 50) / 100 : (s.x + 5) / 10;
    int n = s.fl + 1 + static_cast<int>(nineteen);
    if (y == ten_to_17) {
        y = ten_to_16;
        ++n;
    }
    return {y, n};
}

} // namespace quorlap::decimal::detail
