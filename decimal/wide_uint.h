// Unsigned 128-bit arithmetic for the decimal reader. The 32-bit Windows
// target has no 128-bit integer type, so every operation has a portable form
// built from 32x32->64 products; QUORLAP_NO_INT128 forces that form on hosts
// that have the type, so that it can be tested there.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(QUORLAP_NO_INT128)
#define QUORLAP_HAVE_INT128 1
#else
#define QUORLAP_HAVE_INT128 0
#endif

namespace quorlap::decimal::wide {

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

constexpr U128 add(U128 a, U128 b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

// a + b, false when the sum does not fit in 128 bits.
constexpr bool add_checked(U128 a, U128 b, U128& sum) {
    sum = add(a, b);
    return sum.hi > a.hi || (sum.hi == a.hi && sum.lo >= a.lo);
}

constexpr int leading_zeros(U128 a) {
    return a.hi != 0 ? std::countl_zero(a.hi) : 64 + std::countl_zero(a.lo);
}

// Shifts for 0 <= n < 128.
constexpr U128 shift_left(U128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {a.lo << (n - 64), 0};
    return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

constexpr U128 shift_right(U128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {0, a.hi >> (n - 64)};
    return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

} // namespace quorlap::decimal::wide
