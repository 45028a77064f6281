// The general conversion: any 80-bit significand, any power of ten, and the
// exact fallback.
#include "decimal/decimal_to_binary64.h"

#include "decimal/big_uint.h"

#include <cassert>

namespace quorlap::decimal::detail {

namespace {

using wide::U128;

// The exact rounding, called from several places on paths long already:
// out of line, so that round_bracket and the conversions stay small.
[[gnu::noinline]] std::uint64_t rounded(U128 r, int e2, bool sticky) {
    return round_to_binary64<Tail::exact>(r, e2, sticky);
}

// The rounding of a value known to lie in [r, r + error] (units of
// 2^e2), or false when the two ends round differently.
bool round_bracket(U128 r, U128 error, int e2, std::uint64_t& bits) {
    bits = rounded(r, e2, false);
    U128 upper;
    return wide::add_checked(r, error, upper) && rounded(upper, e2, false) == bits;
}

// The correctly rounded result is candidate or the next value up: decide by
// comparing significand * 10^q exactly with the midpoint between them.
std::uint64_t exact_fallback(U128 significand, int q, std::uint64_t candidate) {
    if (candidate == binary64::infinity_bits) return candidate;
    const auto a = binary64::decode(candidate);
    const auto b = binary64::decode(candidate + 1);
    // Midpoint: (a + b) / 2 = (a.m + b.m * 2^(b.e - a.e)) * 2^(a.e - 1).
    assert(b.e - a.e == 0 || b.e - a.e == 1);
    const std::uint64_t mid_m = a.m + (b.m << (b.e - a.e));
    const int mid_e = a.e - 1;
    BigUint decimal(significand.hi, significand.lo);
    BigUint midpoint(mid_m);
    // Through the product and the shift both sides stay below 2^900, far
    // inside the capacity.
    [[maybe_unused]] const bool fits = q >= 0 ? decimal.try_multiply_by_power_of_five(q)
                                              : midpoint.try_multiply_by_power_of_five(-q);
    assert(fits);
    // Both sides now carry their powers of two: decimal * 2^q, midpoint * 2^mid_e.
    [[maybe_unused]] const bool shifted =
        q > mid_e ? decimal.try_shift_left(q - mid_e) : midpoint.try_shift_left(mid_e - q);
    assert(shifted);
    const int c = compare(decimal, midpoint);
    if (c > 0 || (c == 0 && (candidate & 1) != 0)) return candidate + 1;
    return candidate;
}

// Exact where 5^q fits in 128 bits.
constexpr bool power_is_exact(int q) {
    return q >= 0 && q <= wide::max_exact_power_of_five;
}

std::uint64_t convert_64(std::uint64_t significand, int q) {
    const U128 t = powers::truncated_power_of_five(q);
    const int lz = std::countl_zero(significand);
    const std::uint64_t w = significand << lz;
    // w * t has its leading bit at 190 or 191; its top 128 bits weigh 2^e2.
    const int e2 = 64 + q + powers::floor_log2_power_of_five(q) - 127 - lz;
    const U128 high = wide::multiply(w, t.hi);
    if (power_is_exact(q) && t.lo == 0) return rounded(high, e2, false);
    std::uint64_t bits;
    // w * t.lo and the truncation of 5^q together add less than 2^128.
    if (round_bracket(high, {1, 0}, e2, bits)) return bits;
    const U128 low = wide::multiply(w, t.lo);
    const U128 r = wide::add(high, {0, low.hi});
    if (power_is_exact(q)) return rounded(r, e2, low.lo != 0);
    // Dropped low word and truncation of 5^q: under 2 units together.
    if (round_bracket(r, {0, 2}, e2, bits)) return bits;
    return exact_fallback({0, significand}, q, bits);
}

std::uint64_t convert_128(U128 significand, int q) {
    const U128 t = powers::truncated_power_of_five(q);
    const int lz = wide::leading_zeros(significand);
    const U128 d = wide::shift_left(significand, lz);
    // The product d * t has 256 bits, words w3..w0; r = w3:w2 weighs 2^e2.
    const U128 hh = wide::multiply(d.hi, t.hi);
    const U128 hl = wide::multiply(d.hi, t.lo);
    const U128 lh = wide::multiply(d.lo, t.hi);
    // Leaving out the low words and d.lo * t.lo takes less than 4 units off
    // r, far inside what the bracket allows.
    const U128 approximate = wide::add(wide::add(hh, {0, hl.hi}), {0, lh.hi});
    const int e2 = 1 + q + powers::floor_log2_power_of_five(q) - lz;
    if (const std::uint64_t bits = round_to_binary64<Tail::bracket>(approximate, e2)) return bits;
    const U128 ll = wide::multiply(d.lo, t.lo);
    const U128 w1 = wide::add(wide::add({0, ll.hi}, {0, hl.lo}), {0, lh.lo});
    const U128 w2 = wide::add(wide::add({0, hh.lo}, {0, hl.hi}), wide::add({0, lh.hi}, {0, w1.hi}));
    const U128 r{hh.hi + w2.hi, w2.lo};
    const bool sticky = w1.lo != 0 || ll.lo != 0;
    if (power_is_exact(q)) return rounded(r, e2, sticky);
    std::uint64_t bits;
    // Dropped words and truncation of 5^q: under 2 units together.
    if (round_bracket(r, {0, 2}, e2, bits)) return bits;
    return exact_fallback(significand, q, bits);
}

} // namespace

std::uint64_t nearest_binary64(U128 significand, std::int64_t power) {
    assert((significand.hi >> 16) == 0);
    if ((significand.hi | significand.lo) == 0) return 0;
    // At least 10^309 above the table, and below 2^80 * 10^-348 < 2^-1075 under it.
    if (power > powers::max_power) return binary64::infinity_bits;
    if (power < powers::min_power) return 0;
    const int q = static_cast<int>(power);
    if (significand.hi == 0) return convert_64(significand.lo, q);
    return convert_128(significand, q);
}

} // namespace quorlap::decimal::detail
