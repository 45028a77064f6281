// The 128-bit helpers, the big integer and the compile-time tables the
// conversions rest on.
#include "decimal/big_uint.h"
#include "decimal/decimal_scale.h"
#include "decimal/powers_of_five.h"
#include "decimal/wide_uint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using quorlap::decimal::detail::BigUint;
using quorlap::decimal::detail::wide::U128;
namespace detail = quorlap::decimal::detail;
namespace wide = quorlap::decimal::detail::wide;
namespace powers = quorlap::decimal::detail::powers;

#if defined(__SIZEOF_INT128__)
using Native = unsigned __int128;

Native native(U128 a) {
    return (Native{a.hi} << 64) | a.lo;
}

U128 wide_of(Native a) {
    return {static_cast<std::uint64_t>(a >> 64), static_cast<std::uint64_t>(a)};
}

// The portable product is what the 32-bit target uses; check it, the product
// the build selected and the other helpers against the compiler's 128-bit type.
TEST(WideArithmetic, HelpersMatchNative128BitArithmetic) {
    std::mt19937_64 rng(1);
    const std::uint64_t edges[] = {
        0, 1, 0xFFFFFFFF, 0x100000000, 0xFFFFFFFFFFFFFFFF, 0x8000000000000000, 0xFFFFFFFF00000000};
    auto check = [](std::uint64_t a, std::uint64_t b, int n) {
        const U128 expected = wide_of(Native{a} * b);
        ASSERT_EQ(wide::multiply_portable(a, b), expected) << a << " * " << b;
        ASSERT_EQ(wide::multiply(a, b), expected) << a << " * " << b;
        const U128 x{a, b}, y{b, a};
        ASSERT_EQ(wide::add(x, y), wide_of(native(x) + native(y))) << a << ' ' << b;
        U128 sum{};
        ASSERT_EQ(wide::add_checked(x, y, sum), native(x) + native(y) >= native(x))
            << a << ' ' << b;
        ASSERT_EQ(wide::less(x, y), native(x) < native(y)) << a << ' ' << b;
        const U128 big = wide::less(x, y) ? y : x, small = wide::less(x, y) ? x : y;
        ASSERT_EQ(wide::subtract(big, small), wide_of(native(big) - native(small)));
        ASSERT_EQ(wide::shift_left(x, n), wide_of(native(x) << n)) << n;
        ASSERT_EQ(wide::shift_right(x, n), wide_of(native(x) >> n)) << n;
        const std::uint64_t d = (b >> 1) | 1; // 0 < d < 2^63
        ASSERT_EQ(wide::divide(x, d), wide_of(native(x) / d)) << a << ' ' << b;
    };
    int n = 0;
    for (const auto a : edges)
        for (const auto b : edges) {
            check(a, b, n);
            n = (n + 37) % 128;
        }
    for (int i = 0; i < 100000; ++i) {
        check(rng(), rng(), static_cast<int>(rng() % 128));
        if (HasFatalFailure()) return;
    }
}
#endif

// Capacity is where an exact comparison would overrun its limbs: every
// operation must fill it up to the last bit and refuse the first bit past it.
TEST(BigUint, OperationsReportWhenTheCapacityIsFull) {
    constexpr int bits = 32 * BigUint::capacity;
    BigUint x(1);
    ASSERT_TRUE(x.try_shift_left(bits - 1));
    EXPECT_EQ(x.bit_length(), bits);
    BigUint shifted = x;
    EXPECT_FALSE(shifted.try_shift_left(1));
    BigUint doubled = x;
    EXPECT_FALSE(doubled.try_multiply(2));
    BigUint tripled(1);
    ASSERT_TRUE(tripled.try_shift_left(bits - 2));
    EXPECT_TRUE(tripled.try_multiply(3)); // just below 2^bits
    EXPECT_EQ(tripled.bit_length(), bits);
    BigUint whole_limbs(1);
    EXPECT_FALSE(whole_limbs.try_shift_left(bits)); // whole limbs past the top
    BigUint fives(1);
    EXPECT_TRUE(fives.try_multiply_by_power_of_five(551)); // 5^551 < 2^1280 < 5^552
    EXPECT_FALSE(fives.try_multiply_by_power_of_five(1));

    // All ones: adding one carries into a limb that is not there.
    BigUint ones(0xFFFFFFFFFFFFFFFF);
    for (int i = 2; i < BigUint::capacity; ++i) ASSERT_TRUE(ones.try_push(0xFFFFFFFF));
    EXPECT_FALSE(ones.try_push(1));
    BigUint carried = ones;
    EXPECT_FALSE(carried.try_add(1));
}

TEST(BigUint, DivisionKeepsTheValueNormalised) {
    // 2^100 / 5 = 253530120045645880299340641075 rest 1; compare shows a
    // stale leading limb as a wrong size.
    BigUint x(1);
    ASSERT_TRUE(x.try_shift_left(100));
    EXPECT_EQ(x.divide(5), 1u);
    BigUint expected(0x333333333, 0x3333333333333333); // floor(2^100 / 5)
    EXPECT_EQ(compare(x, expected), 0);
    BigUint small(7);
    EXPECT_EQ(small.divide(8), 7u);
    EXPECT_EQ(compare(small, BigUint(0)), 0);
    EXPECT_EQ(small.bit_length(), 0);
}

#ifndef NDEBUG
TEST(DebugAssertions, PreconditionsStopTheDebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(wide::shift_left({0, 1}, 128), "n < 128");
    EXPECT_DEATH(wide::shift_right({0, 1}, -1), "n >= 0");
    EXPECT_DEATH(wide::exact_power_of_five(56), "max_exact_power_of_five");
    EXPECT_DEATH(powers::truncated_power_of_five(powers::max_power + 1), "max_power");
    EXPECT_DEATH(BigUint(1).bit(32 * BigUint::capacity), "capacity");
    EXPECT_DEATH(BigUint(1).divide(0), "d != 0");
}
#endif

// T * 2^b <= 5^q < (T + 1) * 2^b for every entry, checked by multiplication
// where the table was built by division.
TEST(CompileTimeTables, PowerOfFiveTableIsTruncatedExactly) {
    for (int q = powers::min_power; q <= powers::max_power; ++q) {
        const U128 t = powers::truncated_power_of_five(q);
        ASSERT_NE(t.hi >> 63, 0u) << q;
        const U128 t1 = wide::add(t, {0, 1});
        ASSERT_NE(t1, (U128{0, 0})) << q;
        const int b = powers::floor_log2_power_of_five(q) - 127;
        BigUint lower(t.hi, t.lo), upper(t1.hi, t1.lo), exact(1);
        if (q >= 0) {
            ASSERT_TRUE(exact.try_multiply_by_power_of_five(q));
            if (b >= 0) {
                ASSERT_TRUE(lower.try_shift_left(b));
                ASSERT_TRUE(upper.try_shift_left(b));
            } else {
                ASSERT_TRUE(exact.try_shift_left(-b));
            }
        } else {
            // 5^q = 1 / 5^-q: compare T * 5^-q with 2^-b instead.
            ASSERT_TRUE(lower.try_multiply_by_power_of_five(-q));
            ASSERT_TRUE(upper.try_multiply_by_power_of_five(-q));
            ASSERT_TRUE(exact.try_shift_left(-b));
        }
        EXPECT_LE(compare(lower, exact), 0) << q;
        EXPECT_LT(compare(exact, upper), 0) << q;
    }
}

BigUint constant_of(const detail::Pow10Entry& e) {
    BigUint c(0);
    for (int i = 4; i >= 0; --i) {
        EXPECT_TRUE(c.try_shift_left(32));
        EXPECT_TRUE(c.try_add(e.limb[i]));
    }
    return c;
}

// The scale constants of the exact digits: 10^k = C * 2^b exactly for k >= 0,
// and C = ceil(2^P / 5^-k) (rounded up, never down) for k < 0, checked by
// multiplication where the table was built by shifting and division.
TEST(CompileTimeTables, DigitScalesAreExactOrRoundedUp) {
    for (int k = detail::min_scale; k <= detail::max_scale; ++k) {
        const detail::Pow10Entry& e = detail::pow10_table.entry[k - detail::min_scale];
        const BigUint c = constant_of(e);
        ASSERT_EQ(c.bit_length(), 160) << k;
        if (k >= 0) {
            // C * 2^b = 5^k * 2^k, so C = 5^k * 2^(k - b).
            BigUint exact(1);
            ASSERT_TRUE(exact.try_multiply_by_power_of_five(k));
            ASSERT_TRUE(exact.try_shift_left(k - e.shift));
            EXPECT_EQ(compare(c, exact), 0) << k;
        } else {
            // 10^k = C * 2^b with b = -P + k: (C - 1) * 5^-k < 2^P <= C * 5^-k.
            const int p = k - e.shift;
            BigUint two_p(1), above = c;
            ASSERT_TRUE(two_p.try_shift_left(p));
            ASSERT_TRUE(above.try_multiply_by_power_of_five(-k));
            EXPECT_LT(compare(two_p, above), 0) << k; // 5^-k never divides 2^P
            ASSERT_NE(e.limb[0], 0u) << k;            // C - 1 below without a borrow
            BigUint one_less(0);
            for (int i = 4; i >= 0; --i) {
                ASSERT_TRUE(one_less.try_shift_left(32));
                ASSERT_TRUE(one_less.try_add(e.limb[i] - (i == 0 ? 1u : 0u)));
            }
            ASSERT_TRUE(one_less.try_multiply_by_power_of_five(-k));
            EXPECT_LT(compare(one_less, two_p), 0) << k;
        }
    }
}

} // namespace
