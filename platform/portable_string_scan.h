// The byte scans of the release program's memchr and strlen
// (platform/linux/c_library.cpp) for a processor without vector code of its
// own: its platform/<folder>/string_scan.h includes this. The compiler's
// generic vectors compare, and a multiply gathers each byte's result into a
// bit. Every processor's string_scan.h gives, in
// quorlap::platform::string_scan:
//   bits_per_byte       the bits that matches gives each byte
//   matches             the matches of a byte in an aligned 16-byte chunk,
//                       bits_per_byte bits each, lowest address lowest
//   any_match_in_64     whether 64 aligned bytes hold a match at all
//   scan_long           a wider path for a long block, where there is one:
//                       false leaves the block to the 16-byte scan
// The chunks are aligned, so a load may read past the block's ends but not
// into a page it does not reach; hence no address sanitizing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlap::platform::string_scan {
// Private to the one file that includes them, the C library, so that the
// compiler sees every call whole and keeps registers across it.
namespace {

using Word = std::uint64_t;
using Chunk = unsigned char __attribute__((vector_size(16)));

constexpr unsigned bits_per_byte = 1;

// The top bits of eight byte lanes (each 0 or 0xff) as eight bits, the
// lane at the lowest address lowest: the multiply moves lane i's top bit to
// bit 56 + i, with no two partial products meeting.
inline Word lane_bits(Word lanes) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    lanes = __builtin_bswap64(lanes);
#endif
    return ((lanes & 0x8080808080808080) * 0x0002040810204081) >> 56;
}

__attribute__((no_sanitize("address"))) inline Chunk equal_bytes(const unsigned char* chunk,
                                                                 unsigned char byte) {
    Chunk bytes;
    __builtin_memcpy(&bytes, __builtin_assume_aligned(chunk, 16), sizeof bytes);
    Chunk wanted = {};
    wanted += byte;
    return reinterpret_cast<Chunk>(bytes == wanted);
}

__attribute__((no_sanitize("address"))) inline Word matches(const unsigned char* chunk,
                                                            unsigned char byte) {
    Word halves[2];
    Chunk equal = equal_bytes(chunk, byte);
    __builtin_memcpy(halves, &equal, sizeof halves);
    return lane_bits(halves[0]) | lane_bits(halves[1]) << 8;
}

__attribute__((no_sanitize("address"))) inline bool any_match_in_64(const unsigned char* chunk,
                                                                    unsigned char byte) {
    Chunk any = equal_bytes(chunk, byte) | equal_bytes(chunk + 16, byte) |
                equal_bytes(chunk + 32, byte) | equal_bytes(chunk + 48, byte);
    Word halves[2];
    __builtin_memcpy(halves, &any, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// No wider path: the 16-byte scan serves long blocks too.
inline bool scan_long(const unsigned char*, unsigned char, std::size_t, std::size_t&) {
    return false;
}

} // namespace
} // namespace quorlap::platform::string_scan
