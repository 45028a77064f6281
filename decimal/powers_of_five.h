// Internal to the decimal library: 128-bit truncated powers of five for the
// conversion to binary64, computed at compile time: 5^q lies in [T, T+1) * 2^b
// with 2^127 <= T < 2^128 and b = floor(q * log2(5)) - 127.
#pragma once

#include "decimal/big_uint.h"
#include "decimal/table_check.h"
#include "decimal/wide_uint.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace quorlap::decimal::detail::powers {

// Every q that matters: above max_power any significand overflows, and below
// min_power any significand under 2^80 rounds to zero.
inline constexpr int min_power = -347;
inline constexpr int max_power = 308;

// floor(log2(5^q)); exact over the table's range (checked below).
constexpr int floor_log2_power_of_five(int q) {
    return (q * 152170) >> 16;
}

// The 128 bits of x from its leading bit down, zeros below bit 0.
constexpr wide::U128 top_bits(const BigUint& x) {
    const int length = x.bit_length();
    wide::U128 t{0, 0};
    for (int i = 0; i < 128; ++i) {
        const int n = length - 1 - i;
        if (n >= 0 && x.bit(n)) {
            if (i < 64)
                t.hi |= std::uint64_t{1} << (63 - i);
            else
                t.lo |= std::uint64_t{1} << (127 - i);
        }
    }
    return t;
}

inline constexpr int table_size = max_power - min_power + 1;

constexpr std::array<wide::U128, table_size> make_table() {
    std::array<wide::U128, table_size> table{};
    BigUint x(1);
    for (int q = 0; q <= max_power; ++q) {
        table[static_cast<std::size_t>(q - min_power)] = top_bits(x);
        // 5^q has floor(log2) + 1 bits.
        if (x.bit_length() != floor_log2_power_of_five(q) + 1) table_check_failed("log2 formula");
        if (!x.try_multiply(5)) table_check_failed("capacity");
    }
    // 2^1024 / 5^n keeps more than 128 significant bits down to n = 347.
    // floor(floor(a / 5^(n-1)) / 5) is floor(a / 5^n), so dividing the
    // previous quotient keeps every entry exact.
    constexpr int k = 1024;
    x = BigUint(1);
    if (!x.try_shift_left(k)) table_check_failed("capacity");
    for (int q = -1; q >= min_power; --q) {
        x.divide(5);
        table[static_cast<std::size_t>(q - min_power)] = top_bits(x);
        if (x.bit_length() - 1 - k != floor_log2_power_of_five(q))
            table_check_failed("log2 formula");
    }
    return table;
}

inline constexpr std::array<wide::U128, table_size> truncated_powers_of_five = make_table();

constexpr wide::U128 truncated_power_of_five(int q) {
    assert(q >= min_power && q <= max_power);
    return truncated_powers_of_five[static_cast<std::size_t>(q - min_power)];
}

} // namespace quorlap::decimal::detail::powers
