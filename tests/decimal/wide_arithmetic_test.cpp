// The 128-bit helpers and the power-of-five table the conversion rests on.
#include "decimal/big_uint.h"
#include "decimal/powers_of_five.h"
#include "decimal/wide_uint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using quorlap::decimal::BigUint;
using quorlap::decimal::wide::U128;

#if defined(__SIZEOF_INT128__)
// The portable product is what the 32-bit target uses; check it, and the
// product the build selected, against the compiler's 128-bit type.
TEST(WideArithmetic, ProductsMatchNative128BitMultiplication) {
    std::mt19937_64 rng(1);
    const std::uint64_t edges[] = {
        0, 1, 0xFFFFFFFF, 0x100000000, 0xFFFFFFFFFFFFFFFF, 0x8000000000000000, 0xFFFFFFFF00000000};
    auto check = [](std::uint64_t a, std::uint64_t b) {
        const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
        const U128 expected{static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
        ASSERT_EQ(quorlap::decimal::wide::multiply_portable(a, b), expected) << a << " * " << b;
        ASSERT_EQ(quorlap::decimal::wide::multiply(a, b), expected) << a << " * " << b;
    };
    for (const auto a : edges)
        for (const auto b : edges) check(a, b);
    for (int i = 0; i < 100000; ++i) {
        check(rng(), rng());
        if (HasFatalFailure()) return;
    }
}
#endif

// T * 2^b <= 5^q < (T + 1) * 2^b for every entry, checked by multiplication
// where the table was built by division.
TEST(WideArithmetic, PowerOfFiveTableIsTruncatedExactly) {
    namespace powers = quorlap::decimal::powers;
    for (int q = powers::min_power; q <= powers::max_power; ++q) {
        const U128 t = powers::power_of_five(q);
        ASSERT_NE(t.hi >> 63, 0u) << q;
        const U128 t1 = quorlap::decimal::wide::add(t, {0, 1});
        ASSERT_NE(t1, (U128{0, 0})) << q;
        const int b = powers::floor_log2_power_of_five(q) - 127;
        BigUint lower(t.hi, t.lo), upper(t1.hi, t1.lo), exact(1);
        if (q >= 0) {
            exact.multiply_by_power_of_five(q);
            if (b >= 0) {
                lower.shift_left(b);
                upper.shift_left(b);
            } else {
                exact.shift_left(-b);
            }
        } else {
            // 5^q = 1 / 5^-q: compare T * 5^-q with 2^-b instead.
            lower.multiply_by_power_of_five(-q);
            upper.multiply_by_power_of_five(-q);
            exact.shift_left(-b);
        }
        EXPECT_LE(compare(lower, exact), 0) << q;
        EXPECT_LT(compare(exact, upper), 0) << q;
    }
}

} // namespace
