// The byte scans of the release program's memchr and strlen on 64-bit Arm:
// NEON, 16-byte chunks at every length. platform/portable_string_scan.h
// says what each processor's string_scan.h gives.
#pragma once

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

namespace quorlap::platform::string_scan {
// Private to the one file that includes them, the C library, so that the
// compiler sees every call whole and keeps registers across it.
namespace {

using Word = std::uint64_t;

constexpr unsigned bits_per_byte = 4;

// The comparison's bytes narrowed to a nibble each.
__attribute__((no_sanitize("address"))) inline Word matches(const unsigned char* chunk,
                                                            unsigned char byte) {
    uint8x16_t equal = vceqq_u8(vld1q_u8(chunk), vdupq_n_u8(byte));
    uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(equal), 4);
    return vget_lane_u64(vreinterpret_u64_u8(nibbles), 0);
}

__attribute__((no_sanitize("address"))) inline bool any_match_in_64(const unsigned char* chunk,
                                                                    unsigned char byte) {
    uint8x16_t wanted = vdupq_n_u8(byte);
    uint8x16_t first =
        vorrq_u8(vceqq_u8(vld1q_u8(chunk), wanted), vceqq_u8(vld1q_u8(chunk + 16), wanted));
    uint8x16_t second =
        vorrq_u8(vceqq_u8(vld1q_u8(chunk + 32), wanted), vceqq_u8(vld1q_u8(chunk + 48), wanted));
    return vmaxvq_u8(vorrq_u8(first, second)) != 0;
}

// No wider path: the 16-byte scan serves long blocks too.
inline bool scan_long(const unsigned char*, unsigned char, std::size_t, std::size_t&) {
    return false;
}

} // namespace
} // namespace quorlap::platform::string_scan
