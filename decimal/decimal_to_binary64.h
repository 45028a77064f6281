// Internal to the decimal library: the nearest binary64 value to a decimal
// significand times a power of ten, in integer arithmetic only, after Eisel
// and Lemire: the significand times a 128-bit truncation of 5^q brackets the
// exact value closely enough that, but for values within a hair of a midpoint
// between two doubles, both ends of the bracket round alike. The rare others get an exact
// comparison.
#pragma once

#include "decimal/binary_format.h"
#include "decimal/powers_of_five.h"
#include "decimal/wide_uint.h"

#include <bit>
#include <cassert>
#include <cstdint>

namespace quorlap::decimal::detail {

// Bits of the magnitude nearest to significand * 10^power, ties to even:
// infinity when that lies beyond the largest finite value, a subnormal or zero
// below the normal range. The significand must be below 2^80.
std::uint64_t nearest_binary64(wide::U128 significand, std::int64_t power);

// What is known of a value v beside its top 128 bits r (v and r in units of
// 2^e2, r's leading bit at 127 or 126).
enum class Tail : bool {
    exact,   // v is r, or above it by less than a unit when sticky
    bracket, // r <= v < r + 2^64
};

// The one rounding to binary64: the bits of v's nearest value, ties to even.
// With Tail::exact, infinity beyond the largest finite value and zero below
// half the smallest subnormal. With Tail::bracket, 0 unless the whole bracket
// rounds alike, r lies inside the finite range and at least one bit of r.hi
// is dropped; the callers then take the exact way.
template <Tail tail>
[[gnu::always_inline]] inline std::uint64_t round_to_binary64(wide::U128 r, int e2,
                                                              bool sticky = false) {
    assert((r.hi >> 62) != 0);
    const int upper = static_cast<int>(r.hi >> 63);
    const int exponent = 126 + upper + e2; // v lies in [2^exponent, 2^(exponent+1))
    if (exponent > binary64::max_exponent) return tail == Tail::exact ? binary64::infinity_bits : 0;
    int dropped = 126 + upper - 64 - binary64::fraction_bits; // bits of r.hi below the kept ones
    // The bits of v's binade with no significand yet (encode adds it), taken
    // before the subnormal test so as to stay off the longest path.
    std::uint64_t binade = binary64::encode(0, exponent);
    if (exponent < binary64::min_exponent) {
        // Subnormal: fewer bits kept, the last one weighing 2^min_subnormal_exponent.
        dropped += binary64::min_exponent - exponent;
        binade = binary64::encode(0, binary64::min_exponent);
        // Beyond 64 v is below half the smallest subnormal; a bracket needs a
        // kept bit of r.hi.
        if (dropped > (tail == Tail::exact ? 64 : 63)) return 0;
    }
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if constexpr (tail == Tail::bracket) {
        const std::uint64_t fraction = r.hi & ((std::uint64_t{1} << dropped) - 1);
        // Adding less than 2^64 to r moves the fraction up by at most one.
        if (fraction == half || fraction == half - 1) return 0;
        return binade + (r.hi >> dropped) + (fraction > half ? 1 : 0);
    } else {
        // At 64, v below the smallest subnormal, no bit is kept: the shifts
        // stay below 64.
        const std::uint64_t fraction = r.hi & (~std::uint64_t{0} >> (64 - dropped));
        const std::uint64_t m = (r.hi >> 1) >> (dropped - 1);
        const bool up =
            fraction > half || (fraction == half && (r.lo != 0 || sticky || (m & 1) != 0));
        return binade + m + (up ? 1 : 0);
    }
}

// settled_binary64 for a significand other than zero and a power inside the
// table.
[[gnu::always_inline]] inline std::uint64_t settled_in_table(std::uint64_t significand,
                                                             std::int64_t power) {
    assert(significand != 0 && power >= powers::min_power && power <= powers::max_power);
    if (power == 0 && significand < (std::uint64_t{1} << binary64::precision)) {
        // An integer that binary64 holds exactly: only the bits to place.
        const int lz = std::countl_zero(significand);
        return binary64::encode((significand << lz) >> (63 - binary64::fraction_bits), 63 - lz);
    }
    const int q = static_cast<int>(power);
    const wide::U128 t = powers::truncated_power_of_five(q);
    const int lz = std::countl_zero(significand);
    const wide::U128 r = wide::multiply(significand << lz, t.hi);
    // r's leading bit is at 126 or 127: r * 2^e2 is significand * 10^q, or
    // just below it, by less than 2^64 units, when 5^q is truncated.
    const int e2 = q + powers::floor_log2_power_of_five(q) - lz - 63;
    // Exact when 5^q is, but a bracket serves: only a value within a unit of
    // a tie then goes the longer way.
    return round_to_binary64<Tail::bracket>(r, e2);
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
