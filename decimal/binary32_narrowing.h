// Internal to the decimal library: narrowing of binary64 bits to binary32
// bits in integer arithmetic, so that no floating-point exception can occur.
#pragma once

#include "decimal/big_uint.h"
#include "decimal/binary_format.h"
#include "decimal/table_check.h"

#include <cassert>
#include <cstdint>

namespace quorlap::decimal::detail {

// Fraction bits that binary32 lacks.
inline constexpr int narrowed_bits = binary64::fraction_bits - binary32::fraction_bits;

// 0x1.fffffe0000001p+127: the largest binary32 value plus one binary64 unit
// of its binade, 2^75.
inline constexpr std::uint64_t single_limit_bits = binary64::encode(
    ((std::uint64_t{binary32::fraction_mask | binary32::implicit_bit}) << narrowed_bits) + 1,
    binary32::max_exponent);

// A value below 10^narrows_to_zero_below lies below 2^-150, half the
// smallest binary32 subnormal: its nearest binary64 is 2^-150 at most, and
// that narrows to zero (a tie goes to the even zero). So a significand of d
// digits times 10^p, which is below 10^(d + p), is zero in binary32 when
// d + p <= narrows_to_zero_below, with no product.
inline constexpr int narrows_to_zero_below = -46;

constexpr bool power_of_ten_below_half_smallest(int p) {
    BigUint reciprocal_half(1); // 2^150
    BigUint reciprocal_power(1);
    if (!reciprocal_half.try_shift_left(1 - binary32::min_subnormal_exponent))
        table_check_failed("capacity");
    for (int i = 0; i < -p; ++i)
        if (!reciprocal_power.try_multiply(10)) table_check_failed("capacity");
    return compare(reciprocal_half, reciprocal_power) < 0;
}
static_assert(power_of_ten_below_half_smallest(narrows_to_zero_below));
static_assert(!power_of_ten_below_half_smallest(narrows_to_zero_below + 1));

// Nearest binary32 to a binary64 magnitude of at most the largest binary32
// value plus 2^75, ties to even; such a magnitude never rounds to infinity.
inline std::uint32_t narrow_to_binary32(std::uint64_t bits) {
    assert(bits <= single_limit_bits);
    // The binary32 fields are the binary64 ones shifted right by
    // narrowed_bits, once the exponent bias is adjusted; adding just under
    // half the dropped unit, plus one when the kept part is odd, rounds to
    // nearest with ties to even and carries into the exponent as needed.
    constexpr std::uint64_t smallest_normal =
        binary64::encode(binary64::implicit_bit, binary32::min_exponent);
    if (bits >= smallest_normal) {
        constexpr std::uint64_t below_half = (std::uint64_t{1} << (narrowed_bits - 1)) - 1;
        const std::uint64_t rounded =
            (bits + below_half + ((bits >> narrowed_bits) & 1)) >> narrowed_bits;
        constexpr std::uint64_t rebias = std::uint64_t{binary64::bias - binary32::bias}
                                         << binary32::fraction_bits;
        return static_cast<std::uint32_t>(rounded - rebias);
    }
    if ((bits >> binary64::fraction_bits) == 0) return 0; // binary64 subnormals are far below
    // A binary32 subnormal: the last kept bit weighs 2^min_subnormal_exponent.
    const auto [m, e] = binary64::decode(bits);
    const int shift = binary32::min_subnormal_exponent - e;
    if (shift > binary64::precision) return 0; // below half the smallest subnormal
    std::uint64_t kept = m >> shift;
    const bool half = ((m >> (shift - 1)) & 1) != 0;
    const bool below = (m & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
    if (half && (below || (kept & 1) != 0)) ++kept;
    return static_cast<std::uint32_t>(kept); // implicit_bit after a carry: the smallest normal
}

} // namespace quorlap::decimal::detail
