// Integer narrowing against the hardware conversion, which rounds to nearest
// with ties to even: random magnitudes, binary32 midpoints and the doubles
// next to them, across the normal and subnormal binary32 range.
#include "decimal/binary32_narrowing.h"
#include "decimal_reference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace {

using quorlap::decimal::detail::narrow_to_binary32;
using quorlap::test::single_limit_bits;

void expect_narrows_like_hardware(std::uint64_t bits) {
    const double d = std::bit_cast<double>(bits);
    const float f = static_cast<float>(d);
    ASSERT_EQ(narrow_to_binary32(bits), std::bit_cast<std::uint32_t>(f)) << std::hexfloat << d;
}

TEST(Binary32Narrowing, RandomMagnitudesRoundLikeTheHardware) {
    std::mt19937_64 rng(3);
    std::uniform_int_distribution<std::uint64_t> field(0, 0x47E), fraction(0, (1ull << 52) - 1);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = (field(rng) << 52) | fraction(rng);
        if (bits <= single_limit_bits) expect_narrows_like_hardware(bits);
        if (HasFatalFailure()) return;
    }
    expect_narrows_like_hardware(single_limit_bits);
    expect_narrows_like_hardware(0);
}

TEST(Binary32Narrowing, MidpointsBetweenAdjacentFloats) {
    std::mt19937_64 rng(4);
    std::uniform_int_distribution<std::uint32_t> any_float(0, 0x7F7FFFFE);
    for (int i = 0; i < 100000; ++i) {
        // A quarter of the cases among subnormals and the smallest normals.
        std::uint32_t fb = any_float(rng);
        if (i % 4 == 0) fb &= 0x00FFFFFF;
        const double lo = std::bit_cast<float>(fb), hi = std::bit_cast<float>(fb + 1);
        const std::uint64_t mid = std::bit_cast<std::uint64_t>((lo + hi) / 2); // exact
        expect_narrows_like_hardware(mid);
        expect_narrows_like_hardware(mid - 1);
        expect_narrows_like_hardware(mid + 1);
        if (HasFatalFailure()) return;
    }
}

} // namespace
