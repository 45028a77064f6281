// The C library functions that the program's code and the compiler call,
// for the release program, which links no C library. Copies and fills move
// 8 or 16 bytes at a time; the scans (memchr over a read-ahead block of a
// long line, strlen over the environment) test 16 bytes at a time, 64 in
// the loop, from aligned addresses, so that no load crosses into a page the
// block does not reach, with the processor's vector code (or the portable
// form, where its folder names that). Built so that the compiler cannot turn the loops
// back into calls to the functions themselves. memcmp and strchr are every
// system's (platform/plain_c_library.cpp).
#include <cstddef>
#include <cstdint>

// The processor's scans: platform/<folder>/string_scan.h.
#include QUORLAP_PROCESSOR_STRING_SCAN

namespace {

using Vector = unsigned char __attribute__((vector_size(16)));
using Word = std::uint64_t;

template <typename T>
T load(const unsigned char* at) {
    T value;
    __builtin_memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void store(unsigned char* at, T value) {
    __builtin_memcpy(at, &value, sizeof value);
}

// Up to 16 bytes, every load made before any store, so that overlapping
// blocks are copied as if through a buffer.
void copy_short(unsigned char* to, const unsigned char* from, std::size_t count) {
    if (count >= 8) {
        Word first = load<Word>(from);
        Word last = load<Word>(from + count - 8);
        store(to, first);
        store(to + count - 8, last);
    } else if (count >= 4) {
        std::uint32_t first = load<std::uint32_t>(from);
        std::uint32_t last = load<std::uint32_t>(from + count - 4);
        store(to, first);
        store(to + count - 4, last);
    } else if (count > 0) {
        unsigned char first = from[0];
        unsigned char middle = from[count / 2];
        unsigned char last = from[count - 1];
        to[0] = first;
        to[count / 2] = middle;
        to[count - 1] = last;
    }
}

// Front to back; the last 32 bytes are loaded first. Safe for overlapping
// blocks when the destination lies below the source (up to 64 bytes every
// load comes before any store, so either way).
void copy_forward(unsigned char* to, const unsigned char* from, std::size_t count) {
    if (count <= 16) {
        copy_short(to, from, count);
        return;
    }
    Vector last = load<Vector>(from + count - 16);
    if (count <= 32) {
        store(to, load<Vector>(from));
        store(to + count - 16, last);
        return;
    }
    Vector before_last = load<Vector>(from + count - 32);
    if (count <= 64) {
        Vector first = load<Vector>(from);
        Vector second = load<Vector>(from + 16);
        store(to, first);
        store(to + 16, second);
        store(to + count - 32, before_last);
        store(to + count - 16, last);
        return;
    }
    for (std::size_t at = 0; at < count - 32; at += 32) {
        Vector first = load<Vector>(from + at);
        Vector second = load<Vector>(from + at + 16);
        store(to + at, first);
        store(to + at + 16, second);
    }
    store(to + count - 32, before_last);
    store(to + count - 16, last);
}

// Back to front, the first 16 bytes loaded first: for a destination above
// an overlapping source.
void copy_backward(unsigned char* to, const unsigned char* from, std::size_t count) {
    if (count <= 16) {
        copy_short(to, from, count);
        return;
    }
    Vector first = load<Vector>(from);
    for (std::size_t at = count; at > 16; at -= 16) {
        store(to + at - 16, load<Vector>(from + at - 16));
    }
    store(to, first);
}

// The matches of byte in an aligned 16-byte chunk, bits_per_byte bits for
// each of its bytes, lowest address lowest; and whether 64 aligned bytes
// hold a match at all; and a wider path for long blocks, where there is
// one: the processor's.
using quorlap::platform::string_scan::any_match_in_64;
using quorlap::platform::string_scan::bits_per_byte;
using quorlap::platform::string_scan::matches;
using quorlap::platform::string_scan::scan_long;

std::size_t first_match(Word bits) {
    return static_cast<std::size_t>(__builtin_ctzll(bits)) / bits_per_byte;
}

// The offset from start of the first byte equal to byte, looking at no
// more than limit bytes (the scan may stop later: the caller compares).
// Chunks are aligned, so that no load crosses into a page the block does
// not reach; four at a time, each holding a byte of the block.
std::size_t scan(const unsigned char* start, unsigned char byte, std::size_t limit) {
    const std::size_t skipped = reinterpret_cast<std::uintptr_t>(start) & 15;
    const unsigned char* chunk = start - skipped;
    Word bits = matches(chunk, byte) >> (skipped * bits_per_byte);
    if (bits != 0) return first_match(bits);
    std::size_t done = 16 - skipped;
    chunk += 16;
    for (; done + 48 < limit; chunk += 64, done += 64) {
        if (!any_match_in_64(chunk, byte)) continue;
        for (;; chunk += 16, done += 16) {
            bits = matches(chunk, byte);
            if (bits != 0) return done + first_match(bits);
        }
    }
    for (; done < limit; chunk += 16, done += 16) {
        bits = matches(chunk, byte);
        if (bits != 0) return done + first_match(bits);
    }
    return done;
}

} // namespace

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t count) {
    copy_forward(static_cast<unsigned char*>(destination),
                 static_cast<const unsigned char*>(source), count);
    return destination;
}

void* memmove(void* destination, const void* source, std::size_t count) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    if (reinterpret_cast<std::uintptr_t>(to) - reinterpret_cast<std::uintptr_t>(from) >= count) {
        copy_forward(to, from, count);
    } else {
        copy_backward(to, from, count);
    }
    return destination;
}

void* memset(void* destination, int value, std::size_t count) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto byte = static_cast<unsigned char>(value);
    const Word word = Word{0x0101010101010101} * byte;
    if (count >= 16) {
        Vector bytes = {};
        bytes += byte;
        for (std::size_t at = 0; at < count - 16; at += 16) store(to + at, bytes);
        store(to + count - 16, bytes);
    } else if (count >= 8) {
        store(to, word);
        store(to + count - 8, word);
    } else if (count >= 4) {
        store(to, static_cast<std::uint32_t>(word));
        store(to + count - 4, static_cast<std::uint32_t>(word));
    } else if (count > 0) {
        to[0] = byte;
        to[count / 2] = byte;
        to[count - 1] = byte;
    }
    return destination;
}

void* memchr(const void* block, int value, std::size_t count) {
    if (count == 0) return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(block);
    const auto byte = static_cast<unsigned char>(value);
    std::size_t at = 0;
    if (!scan_long(bytes, byte, count, at)) at = scan(bytes, byte, count);
    return at < count ? const_cast<unsigned char*>(bytes + at) : nullptr;
}

// The chunks from the one that holds the first byte; most strings here
// are short.
std::size_t strlen(const char* text) {
    const auto* start = reinterpret_cast<const unsigned char*>(text);
    const std::size_t skipped = reinterpret_cast<std::uintptr_t>(start) & 15;
    const unsigned char* chunk = start - skipped;
    Word bits = matches(chunk, 0) >> (skipped * bits_per_byte);
    if (bits != 0) return first_match(bits);
    for (;;) {
        chunk += 16;
        bits = matches(chunk, 0);
        if (bits != 0) return static_cast<std::size_t>(chunk - start) + first_match(bits);
    }
}

int strncmp(const char* left, const char* right, std::size_t count) {
    for (std::size_t at = 0; at < count; ++at) {
        const auto a = static_cast<unsigned char>(left[at]);
        const auto b = static_cast<unsigned char>(right[at]);
        if (a != b) return a < b ? -1 : 1;
        if (a == '\0') return 0;
    }
    return 0;
}

} // extern "C"
