// Internal to the decimal library: seven rounded digits of a binary32
// magnitude, straight from one product.
//
// The two roundings of the value text (to 17 digits at the 18th, then to 7 at
// the 8th) fold into one: with X = v * 10^(1-n) in [1, 10), the seven digits
// are floor(1e6 * X + 1/2 + 5e-11), the 18th digit's carry mattering only
// when the 8th to 17th digits are 4999999999. So with Y = X + (1/2 + 5e-11)
// / 1e6 they are the first seven digits of Y.
//
// Per binary exponent a table holds the exact n boundary and the scale
// c = 2^(e+57) * 10^(1-n) rounded to an integer: m * c + offset is Y in
// 57-bit fixed point to within m / 2 + 1/2. Multiplying the fraction by 100
// three times lifts d2..d7 above the point without further error, and what
// stays below it is frac(1e6 * Y) up to 1e6 times that error; unless it lies
// that close to 0 or 1 (or Y reached 10), the digits are exact. The rest goes
// the exact way: about one binary32 in 200, nearly all of them exact ties at
// the 8th digit such as 1.0078125.
#pragma once

#include "decimal/decimal_scale.h"
#include "decimal/table_check.h"
#include "decimal/wide_uint.h"

#include <cassert>
#include <cstdint>

namespace quorlap::decimal::detail {

// 2^a * 10^k rounded to the nearest integer, which must fit in 64 bits.
constexpr std::uint64_t rounded_scale(int a, int k) {
    if (k >= 0) {
        const wide::U128 p = wide::exact_power_of_five(k); // 5^51 < 2^119 is the largest needed
        const int s = a + k;
        if (s >= 0) {
            if (p.hi != 0 || s >= 64 || (s > 0 && (p.lo >> (64 - s)) != 0))
                table_check_failed("scale wider than 64 bits");
            return p.lo << s;
        }
        const wide::U128 r =
            wide::shift_right(wide::add(p, wide::shift_left(wide::U128{0, 1}, -s - 1)), -s);
        if (r.hi != 0) table_check_failed("scale wider than 64 bits");
        return r.lo;
    }
    // 2^(a+k) / 5^-k, one quotient bit at a time.
    const wide::U128 d = wide::exact_power_of_five(-k);
    const int top = a + k;
    if (top < 0) table_check_failed("fractional numerator");
    wide::U128 r{0, 0};
    std::uint64_t q = 0;
    for (int bit = top; bit >= 0; --bit) {
        r = wide::shift_left(r, 1);
        if (bit == top) r.lo |= 1;
        if (!wide::less(r, d)) {
            r = wide::subtract(r, d);
            if (bit >= 64) table_check_failed("scale wider than 64 bits");
            q |= std::uint64_t{1} << bit;
        }
    }
    return wide::less(wide::shift_left(r, 1), d) ? q : q + 1;
}

inline constexpr int point = 57; // fraction bits of the fixed-point digits
inline constexpr std::uint64_t below_point = (std::uint64_t{1} << point) - 1;

// (1/2 + 5e-11) / 1e6 = (1e10 + 1) / 2e16 at 2^57, rounded to nearest.
inline constexpr std::uint64_t rounding_offset =
    wide::divide(wide::add(wide::shift_left(wide::U128{0, 10000000001u}, point),
                           wide::U128{0, 10000000000000000u}),
                 20000000000000000u)
        .lo;
// 1e6 times the largest error of m * c + offset (m / 2 + 1/2, m below
// 2^precision), rounded up.
inline constexpr std::uint64_t digit_margin = 1000000 * (std::uint64_t{binary32::implicit_bit} + 1);

struct SevenEntry {
    std::uint64_t scale[2];  // c for n = exponent and for n = exponent + 1
    std::uint32_t threshold; // smallest m with n = exponent + 1 (2^precision: none)
    int exponent;
};

// The binades of finite non-zero values, subnormals included.
inline constexpr int min_binary = binary32::min_subnormal_exponent;
inline constexpr int max_binary = binary32::max_exponent;

constexpr SevenEntry make_seven_entry(int binary) {
    const int e = binary - binary32::fraction_bits;
    const int fl = floor_log10_pow2(binary);
    // n is fl + 2 from the first m whose exact product has 19 digits.
    constexpr std::uint32_t none = binary32::implicit_bit << 1; // past every m
    std::uint32_t low = binary32::implicit_bit, high = none;
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        if (exact_scaled({mid, e}).x >= ten_to_18)
            high = mid;
        else
            low = mid + 1;
    }
    SevenEntry t{{0, 0}, low, fl + 1};
    t.scale[0] = rounded_scale(e + point, 1 - (fl + 1));
    if (low < none) t.scale[1] = rounded_scale(e + point, 1 - (fl + 2));
    return t;
}

struct SevenTable {
    SevenEntry entry[max_binary - min_binary + 1];
};

constexpr SevenTable make_seven_table() {
    SevenTable t{};
    for (int b = min_binary; b <= max_binary; ++b) t.entry[b - min_binary] = make_seven_entry(b);
    return t;
}

inline constexpr SevenTable seven_table = make_seven_table();

struct DigitPairs {
    std::uint16_t text[100]; // "00".."99", the tens digit in the low byte
};

constexpr DigitPairs make_digit_pairs() {
    DigitPairs p{};
    for (unsigned i = 0; i < 100; ++i)
        p.text[i] = static_cast<std::uint16_t>(('0' + i / 10) | (('0' + i % 10) << 8));
    return p;
}

inline constexpr DigitPairs digit_pairs = make_digit_pairs();

struct SevenText {
    std::uint64_t text; // d1..d7 and a '0' as ASCII, d1 in the lowest byte
    std::uint64_t rest; // what stays below the point after d7
};

// The first seven digits of y / 2^57, which lies in [1, 10).
[[gnu::always_inline]] inline SevenText seven_text(std::uint64_t y) {
    std::uint64_t text = (y >> point) + '0';
    y = (y & below_point) * 100;
    text |= std::uint64_t{digit_pairs.text[y >> point]} << 8;
    y = (y & below_point) * 100;
    text |= std::uint64_t{digit_pairs.text[y >> point]} << 24;
    y = (y & below_point) * 100;
    text |= std::uint64_t{digit_pairs.text[y >> point]} << 40;
    return {text | (std::uint64_t{'0'} << 56), y & below_point};
}

// 2^57 / 1e6 rounded up: z * integer_scale feeds seven_text the digits of an
// integer 1e6 <= z < 1e7 exactly, the excess z * (scale - 2^57 / 1e6) < 1e7
// staying below the 2^57 / 1e6 that would disturb the last digit.
inline constexpr std::uint64_t integer_scale = ((std::uint64_t{1} << point) + 999999) / 1000000;

struct SevenDigits {
    std::uint64_t text; // as from seven_text
    int exponent;       // n
    bool decided;       // false: too near a rounding boundary, use the exact digits
};

// magnitude: binary32 bits of a finite non-zero value, sign clear.
[[gnu::always_inline]] inline SevenDigits seven_digits(std::uint32_t magnitude) {
    const Normalised v = normalise(magnitude);
    const int binary = v.e + binary32::fraction_bits;
    assert(binary >= min_binary && binary <= max_binary);
    const SevenEntry& t = seven_table.entry[binary - min_binary];
    const bool wider = v.m >= t.threshold;
    // Both scales are loaded and one picked, not loaded after the compare.
    const std::uint64_t narrow_scale = t.scale[0];
    const std::uint64_t wide_scale = t.scale[1];
    const std::uint64_t pick = 0 - std::uint64_t{wider};
    const std::uint64_t c = (wide_scale & pick) | (narrow_scale & ~pick);
    const std::uint64_t y = std::uint64_t{v.m} * c + rounding_offset;
    const SevenText s = seven_text(y);
    const bool decided =
        (y >> point) < 10 && s.rest - digit_margin < below_point + 1 - 2 * digit_margin;
    return {s.text, t.exponent + static_cast<int>(wider), decided};
}

} // namespace quorlap::decimal::detail
