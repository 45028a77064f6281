// Internal to the decimal library: the nearest binary64 value to a decimal
// significand times a power of ten, in integer arithmetic only, after Eisel
// and Lemire: the significand times a 128-bit truncation of 5^q brackets the
// exact value closely enough that, but for values within a hair of a midpoint
// between two doubles, both ends of the bracket round alike. The rare others get an exact
// comparison.
#pragma once

#include "decimal/powers_of_five.h"
#include "decimal/wide_uint.h"

#include <bit>
#include <cassert>
#include <cstdint>

namespace quorlap::decimal::detail {

inline constexpr std::uint64_t binary64_infinity_bits = 0x7FF0000000000000;

// Bits of the magnitude nearest to significand * 10^power, ties to even:
// infinity when that lies beyond the largest finite value, a subnormal or zero
// below the normal range. The significand must be below 2^80.
std::uint64_t nearest_binary64(wide::U128 significand, std::int64_t power);

// For a value in [r, r + 2^64), r's leading bit at 127 or 126, and the value
// in [2^base, 2^(base+1)) in the second case: the bits of its rounding when
// the whole bracket rounds alike and at least one bit of r.hi is dropped, else 0.
[[gnu::always_inline]] inline std::uint64_t settle(wide::U128 r, int base) {
    assert((r.hi >> 62) != 0);
    const int upper = static_cast<int>(r.hi >> 63);
    const int exponent = base + upper;
    if (exponent > 1023) return 0;
    int dropped = 10 + upper; // bits of r.hi below the 53 kept
    std::uint64_t biased = static_cast<std::uint64_t>(exponent + 1022);
    if (exponent < -1022) {
        // Subnormal: fewer bits kept, the last one weighing 2^-1074.
        dropped += -1022 - exponent;
        biased = 0;
        if (dropped > 63) return 0;
    }
    const std::uint64_t fraction = r.hi & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    // Adding less than 2^64 to r moves the fraction up by at most one.
    if (fraction == half || fraction == half - 1) return 0;
    // A normal kept part has bit 52 set, which adds one to the exponent field;
    // a rounding carry moves up one binade (or from subnormal to normal).
    return (biased << 52) + (r.hi >> dropped) + (fraction > half ? 1 : 0);
}

// settled_binary64 for a significand other than zero and a power inside the
// table.
[[gnu::always_inline]] inline std::uint64_t settled_in_table(std::uint64_t significand,
                                                             std::int64_t power) {
    assert(significand != 0 && power >= powers::min_power && power <= powers::max_power);
    if (power == 0 && significand < (std::uint64_t{1} << 53)) {
        // An integer that binary64 holds exactly: only the bits to place.
        const int lz = std::countl_zero(significand);
        return (static_cast<std::uint64_t>(1022 + 63 - lz) << 52) + ((significand << lz) >> 11);
    }
    const int q = static_cast<int>(power);
    const wide::U128 t = powers::truncated_power_of_five(q);
    const int lz = std::countl_zero(significand);
    const wide::U128 r = wide::multiply(significand << lz, t.hi);
    const int base = 63 + q + powers::floor_log2_power_of_five(q) - lz;
    if (q >= 0 && t.lo == 0) {
        // 5^q is exact, so r is the exact value, between 1 and 2^154: always
        // normal. Round it with ties to even.
        const int upper = static_cast<int>(r.hi >> 63);
        const int dropped = 10 + upper;
        const std::uint64_t fraction = r.hi & ((std::uint64_t{1} << dropped) - 1);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        std::uint64_t m = r.hi >> dropped;
        if (fraction > half || (fraction == half && (r.lo != 0 || (m & 1) != 0))) ++m;
        return (static_cast<std::uint64_t>(base + upper + 1022) << 52) + m;
    }
    return settle(r, base);
}

// The nearest binary64 to significand * 10^power for a 64-bit significand
// when one product settles it, else 0 (which then says nothing about the
// value, zero included).
[[gnu::always_inline]] inline std::uint64_t settled_binary64(std::uint64_t significand,
                                                             std::int64_t power) {
    if (significand == 0 || power < powers::min_power || power > powers::max_power) return 0;
    return settled_in_table(significand, power);
}

// The same for any 64-bit significand and power.
[[gnu::always_inline]] inline std::uint64_t nearest_binary64(std::uint64_t significand,
                                                             std::int64_t power) {
    if (const std::uint64_t bits = settled_binary64(significand, power)) return bits;
    return nearest_binary64(wide::U128{0, significand}, power);
}

} // namespace quorlap::decimal::detail
