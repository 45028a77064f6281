// Internal to the decimal library: unsigned 128-bit arithmetic for the
// conversions and their tables. The 32-bit Windows target has no 128-bit
// integer type, so the product has a portable form built from 32x32->64
// products; QUORLAP_NO_INT128 forces that form on hosts that have the type,
// so that it can be tested there. Everything else is portable code alone.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(QUORLAP_NO_INT128)
#define QUORLAP_HAVE_INT128 1
#else
#define QUORLAP_HAVE_INT128 0
#endif

namespace quorlap::decimal::detail::wide {

struct U128 {
    std::uint64_t hi;
    std::uint64_t lo;
    friend constexpr bool operator==(U128, U128) = default;
};

// The full product, from four 32x32->64 partial products.
constexpr U128 multiply_portable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
    const std::uint64_t ll = a_lo * b_lo;
    const std::uint64_t lh = a_lo * b_hi;
    const std::uint64_t hl = a_hi * b_lo;
    const std::uint64_t hh = a_hi * b_hi;
    // Three terms below 2^32 each: the middle sum cannot overflow.
    const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}

inline U128 multiply(std::uint64_t a, std::uint64_t b) {
#if QUORLAP_HAVE_INT128
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return multiply_portable(a, b);
#endif
}

// a + b modulo 2^128.
constexpr U128 add(U128 a, U128 b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

// a + b, false when the sum does not fit in 128 bits.
constexpr bool add_checked(U128 a, U128 b, U128& sum) {
    sum = add(a, b);
    return sum.hi > a.hi || (sum.hi == a.hi && sum.lo >= a.lo);
}

// a - b for b <= a.
constexpr U128 subtract(U128 a, U128 b) {
    return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
}

constexpr bool less(U128 a, U128 b) {
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

constexpr int leading_zeros(U128 a) {
    return a.hi != 0 ? std::countl_zero(a.hi) : 64 + std::countl_zero(a.lo);
}

constexpr U128 shift_left(U128 a, int n) {
    assert(n >= 0 && n < 128);
    if (n == 0) return a;
    if (n >= 64) return {a.lo << (n - 64), 0};
    return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

constexpr U128 shift_right(U128 a, int n) {
    assert(n >= 0 && n < 128);
    if (n == 0) return a;
    if (n >= 64) return {0, a.hi >> (n - 64)};
    return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

// floor(a / d), one quotient bit at a time: for tables built at compile time.
constexpr U128 divide(U128 a, std::uint64_t d) {
    assert(d != 0 && (d >> 63) == 0); // the remainder's doubling must not overflow
    U128 q{0, 0};
    U128 r{0, 0};
    for (int bit = 127; bit >= 0; --bit) {
        r = shift_left(r, 1);
        r.lo |= (bit >= 64 ? a.hi >> (bit - 64) : a.lo >> bit) & 1;
        if (!less(r, U128{0, d})) {
            r = subtract(r, U128{0, d});
            q = add(q, shift_left(U128{0, 1}, bit));
        }
    }
    return q;
}

// Powers of five that 128 bits hold exactly: 5^55 < 2^128 <= 5^56.
inline constexpr int max_exact_power_of_five = 55;

constexpr U128 exact_power_of_five(int k) {
    assert(k >= 0 && k <= max_exact_power_of_five);
    U128 p{0, 1};
    for (int i = 0; i < k; ++i) p = add(shift_left(p, 2), p);
    return p;
}

} // namespace quorlap::decimal::detail::wide
