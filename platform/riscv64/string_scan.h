// The byte scans of the release program's memchr and strlen on 64-bit
// RISC-V. rv64gc has no vector unit, and the portable scans' generic
// vectors come out a byte at a time there; so eight bytes a register, with
// the zero-byte test on 64-bit words. platform/portable_string_scan.h says
// what each processor's string_scan.h gives.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlap::platform::string_scan {
// Private to the one file that includes them, the C library, so that the
// compiler sees every call whole and keeps registers across it.
namespace {

using Word = std::uint64_t;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the lowest address is the lowest byte");

constexpr unsigned bits_per_byte = 1;
constexpr Word low_bits = 0x0101010101010101;
constexpr Word high_bits = 0x8080808080808080;

// The aligned word at chunk + offset, with each byte equal to byte made zero.
__attribute__((no_sanitize("address"))) inline Word
differences(const unsigned char* chunk, std::size_t offset, unsigned char byte) {
    Word word;
    __builtin_memcpy(&word, __builtin_assume_aligned(chunk + offset, 8), sizeof word);
    return word ^ (low_bits * byte);
}

// One bit for each byte of the word that is zero, the lowest address
// lowest. No carry crosses from one byte into the next, so a zero byte
// never marks its neighbour; the multiply moves byte i's top bit to bit
// 56 + i, with no two partial products meeting.
inline Word zero_byte_bits(Word word) {
    const Word zero_tops = ~(((word & ~high_bits) + ~high_bits) | word | ~high_bits);
    return (zero_tops * 0x0002040810204081) >> 56;
}

inline Word matches(const unsigned char* chunk, unsigned char byte) {
    return zero_byte_bits(differences(chunk, 0, byte)) | zero_byte_bits(differences(chunk, 8, byte))
                                                             << 8;
}

// Whether any byte is zero needs no exact test: a borrow runs on only from
// a byte that is zero.
inline bool any_match_in_64(const unsigned char* chunk, unsigned char byte) {
    Word any = 0;
    for (std::size_t offset = 0; offset < 64; offset += 8) {
        const Word word = differences(chunk, offset, byte);
        any |= (word - low_bits) & ~word;
    }
    return (any & high_bits) != 0;
}

// No wider path: the 16-byte scan serves long blocks too.
inline bool scan_long(const unsigned char*, unsigned char, std::size_t, std::size_t&) {
    return false;
}

} // namespace
} // namespace quorlap::platform::string_scan
