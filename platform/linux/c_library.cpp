// The C library functions that the program's code and the compiler call,
// for the release program, which links no C library. Copies and fills move
// 8 or 16 bytes at a time; the scans (memchr over a read-ahead block of a
// long line, strlen over the environment) test 16 bytes at a time, 64 in
// the loop, from aligned addresses, so that no load crosses into a page the
// block does not reach. Built so that the compiler cannot turn the loops
// back into calls to the functions themselves. memcmp and strchr are every
// system's (platform/plain_c_library.cpp).
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#else
#error "no vector scan for this processor"
#endif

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
// hold a match at all.
#if defined(__x86_64__)
constexpr unsigned bits_per_byte = 1;

__attribute__((no_sanitize("address"))) Word matches(const unsigned char* chunk,
                                                     unsigned char byte) {
    __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(chunk));
    __m128i equal = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(byte)));
    return static_cast<Word>(static_cast<unsigned>(_mm_movemask_epi8(equal)));
}

__attribute__((no_sanitize("address"))) bool any_match_in_64(const unsigned char* chunk,
                                                             unsigned char byte) {
    const auto* at = reinterpret_cast<const __m128i*>(chunk);
    __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    __m128i first = _mm_or_si128(_mm_cmpeq_epi8(_mm_load_si128(at), wanted),
                                 _mm_cmpeq_epi8(_mm_load_si128(at + 1), wanted));
    __m128i second = _mm_or_si128(_mm_cmpeq_epi8(_mm_load_si128(at + 2), wanted),
                                  _mm_cmpeq_epi8(_mm_load_si128(at + 3), wanted));
    return _mm_movemask_epi8(_mm_or_si128(first, second)) != 0;
}
#else
constexpr unsigned bits_per_byte = 4;

// The comparison's bytes narrowed to a nibble each.
__attribute__((no_sanitize("address"))) Word matches(const unsigned char* chunk,
                                                     unsigned char byte) {
    uint8x16_t equal = vceqq_u8(vld1q_u8(chunk), vdupq_n_u8(byte));
    uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(equal), 4);
    return vget_lane_u64(vreinterpret_u64_u8(nibbles), 0);
}

__attribute__((no_sanitize("address"))) bool any_match_in_64(const unsigned char* chunk,
                                                             unsigned char byte) {
    uint8x16_t wanted = vdupq_n_u8(byte);
    uint8x16_t first =
        vorrq_u8(vceqq_u8(vld1q_u8(chunk), wanted), vceqq_u8(vld1q_u8(chunk + 16), wanted));
    uint8x16_t second =
        vorrq_u8(vceqq_u8(vld1q_u8(chunk + 32), wanted), vceqq_u8(vld1q_u8(chunk + 48), wanted));
    return vmaxvq_u8(vorrq_u8(first, second)) != 0;
}
#endif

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

#if defined(__x86_64__)
// Long blocks on x86-64 go 32 bytes a chunk and 128 a loop where the
// processor and the system have AVX2, as the C library's memchr does; the
// processor is asked once, at the first long block, since the question
// traps to the hypervisor on some machines and an ordinary run never needs
// the answer.
constexpr std::size_t long_block = 1024;

bool has_avx2() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
    constexpr unsigned osxsave = 1U << 27, avx = 1U << 28;
    if ((c & (osxsave | avx)) != (osxsave | avx)) return false;
    unsigned low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 0x6) != 0x6) return false; // the system saves the SSE and AVX registers
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
    return (b & (1U << 5)) != 0;
}

enum class Wide : unsigned char { unknown, yes, no };
Wide wide_scans = Wide::unknown;

__attribute__((target("avx2"), no_sanitize("address"), always_inline)) inline unsigned
matches_in(const unsigned char* chunk, __m256i wanted) {
    __m256i bytes = _mm256_load_si256(reinterpret_cast<const __m256i*>(chunk));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, wanted)));
}

__attribute__((target("avx2"), no_sanitize("address"))) std::size_t
scan_wide(const unsigned char* start, unsigned char byte, std::size_t limit) {
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(byte));
    const std::size_t skipped = reinterpret_cast<std::uintptr_t>(start) & 31;
    const unsigned char* chunk = start - skipped;
    unsigned bits = matches_in(chunk, wanted) >> skipped;
    if (bits != 0) return static_cast<std::size_t>(__builtin_ctz(bits));
    std::size_t done = 32 - skipped;
    for (chunk += 32; (reinterpret_cast<std::uintptr_t>(chunk) & 127) != 0; chunk += 32) {
        if (done >= limit) return done;
        bits = matches_in(chunk, wanted);
        if (bits != 0) return done + static_cast<std::size_t>(__builtin_ctz(bits));
        done += 32;
    }
    for (;;) {
        if (done >= limit) return done;
        const auto* at = reinterpret_cast<const __m256i*>(chunk);
        __m256i first = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_load_si256(at), wanted),
                                        _mm256_cmpeq_epi8(_mm256_load_si256(at + 1), wanted));
        __m256i second = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_load_si256(at + 2), wanted),
                                         _mm256_cmpeq_epi8(_mm256_load_si256(at + 3), wanted));
        if (_mm256_movemask_epi8(_mm256_or_si256(first, second)) != 0) break;
        chunk += 128;
        done += 128;
    }
    for (;; chunk += 32, done += 32) {
        bits = matches_in(chunk, wanted);
        if (bits != 0) return done + static_cast<std::size_t>(__builtin_ctz(bits));
    }
}

bool scan_wide_here(std::size_t count) {
    if (count < long_block) return false;
    if (wide_scans == Wide::unknown) wide_scans = has_avx2() ? Wide::yes : Wide::no;
    return wide_scans == Wide::yes;
}
#else
bool scan_wide_here(std::size_t) {
    return false;
}
std::size_t scan_wide(const unsigned char* start, unsigned char byte, std::size_t limit) {
    return scan(start, byte, limit);
}
#endif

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
    std::size_t at =
        scan_wide_here(count) ? scan_wide(bytes, byte, count) : scan(bytes, byte, count);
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
