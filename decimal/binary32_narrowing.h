// Internal to the decimal library: narrowing of binary64 bits to binary32
// bits in integer arithmetic, so that no floating-point exception can occur.
#pragma once

#include <cassert>
#include <cstdint>

namespace quorlap::decimal::detail {

// 0x1.fffffe0000001p+127: the largest binary32 value plus 2^75.
inline constexpr std::uint64_t single_limit_bits = 0x47EFFFFFE0000001;

// Nearest binary32 to a binary64 magnitude of at most the largest binary32
// value plus 2^75, ties to even; such a magnitude never rounds to infinity.
inline std::uint32_t narrow_to_binary32(std::uint64_t bits) {
    assert(bits <= single_limit_bits);
    // The binary32 fields are the binary64 ones shifted right by 29, once the
    // exponent bias is adjusted; adding just under half the dropped unit, plus
    // one when the kept part is odd, rounds to nearest with ties to even and
    // carries into the exponent as needed.
    constexpr std::uint64_t smallest_normal = std::uint64_t{1023 - 126} << 52; // 2^-126
    if (bits >= smallest_normal) {
        const std::uint64_t rounded = (bits + 0x0FFFFFFF + ((bits >> 29) & 1)) >> 29;
        return static_cast<std::uint32_t>(rounded - (std::uint64_t{1023 - 127} << 23));
    }
    const int field = static_cast<int>(bits >> 52);
    if (field == 0) return 0; // binary64 subnormals are far below binary32's range
    // A binary32 subnormal: the last kept bit weighs 2^-149.
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 29 + (1023 - 126) - field;
    if (shift > 54) return 0; // below half the smallest subnormal
    std::uint64_t kept = m >> shift;
    const bool half = ((m >> (shift - 1)) & 1) != 0;
    const bool below = (m & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
    if (half && (below || (kept & 1) != 0)) ++kept;
    return static_cast<std::uint32_t>(kept); // 2^23 after a carry: the smallest normal
}

} // namespace quorlap::decimal::detail
