// 128-bit truncated powers of five for the decimal reader, computed at
// compile time: 5^q lies in [T, T+1) * 2^b with 2^127 <= T < 2^128 and
// b = floor(q * log2(5)) - 127.
#pragma once

#include "decimal/wide_uint.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorlap::decimal::powers {

// Every q that matters: above max_power any significand overflows, and below
// min_power any significand under 2^80 rounds to zero.
inline constexpr int min_power = -347;
inline constexpr int max_power = 308;

// floor(log2(5^q)); exact over the table's range (checked below).
constexpr int floor_log2_power_of_five(int q) {
    return (q * 152170) >> 16;
}

namespace detail {

// Fixed-size little-endian bignum, only what the generator needs.
struct Limbs {
    static constexpr int count = 34; // 2^1024 and 5^308 both fit
    std::uint32_t limb[count];
};

constexpr int bit_length(const Limbs& x) {
    for (int i = Limbs::count - 1; i >= 0; --i)
        if (x.limb[i] != 0) return 32 * i + static_cast<int>(std::bit_width(x.limb[i]));
    return 0;
}

constexpr bool bit(const Limbs& x, int n) {
    return (x.limb[n / 32] >> (n % 32)) & 1u;
}

// The 128 bits of x from bit length-1 down, zeros below bit 0.
constexpr wide::U128 top_bits(const Limbs& x) {
    const int length = bit_length(x);
    wide::U128 t{0, 0};
    for (int i = 0; i < 128; ++i) {
        const int n = length - 1 - i;
        if (n >= 0 && bit(x, n)) {
            if (i < 64)
                t.hi |= std::uint64_t{1} << (63 - i);
            else
                t.lo |= std::uint64_t{1} << (127 - i);
        }
    }
    return t;
}

constexpr void multiply_by_five(Limbs& x) {
    std::uint64_t carry = 0;
    for (auto& l : x.limb) {
        carry += std::uint64_t{l} * 5;
        l = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
}

// floor(floor(a / 5^(n-1)) / 5) is floor(a / 5^n), so dividing the previous
// quotient keeps every entry exact.
constexpr void divide_by_five(Limbs& x) {
    std::uint64_t rest = 0;
    for (int i = Limbs::count - 1; i >= 0; --i) {
        rest = (rest << 32) | x.limb[i];
        x.limb[i] = static_cast<std::uint32_t>(rest / 5);
        rest %= 5;
    }
}

inline constexpr int table_size = max_power - min_power + 1;

constexpr std::array<wide::U128, table_size> make_table() {
    std::array<wide::U128, table_size> table{};
    Limbs x{};
    x.limb[0] = 1;
    for (int q = 0; q <= max_power; ++q) {
        table[static_cast<std::size_t>(q - min_power)] = top_bits(x);
        // 5^q has floor(log2) + 1 bits.
        if (bit_length(x) != floor_log2_power_of_five(q) + 1) throw "log2 formula";
        multiply_by_five(x);
    }
    // 2^1024 / 5^n keeps more than 128 significant bits down to n = 347.
    constexpr int k = 1024;
    x = Limbs{};
    x.limb[k / 32] = 1;
    for (int q = -1; q >= min_power; --q) {
        divide_by_five(x);
        table[static_cast<std::size_t>(q - min_power)] = top_bits(x);
        if (bit_length(x) - 1 - k != floor_log2_power_of_five(q)) throw "log2 formula";
    }
    return table;
}

} // namespace detail

inline constexpr std::array<wide::U128, detail::table_size> truncated_powers_of_five =
    detail::make_table();

inline constexpr wide::U128 power_of_five(int q) {
    return truncated_powers_of_five[static_cast<std::size_t>(q - min_power)];
}

} // namespace quorlap::decimal::powers
