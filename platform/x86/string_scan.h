// The byte scans of the release program's memchr and strlen on x86-64:
// SSE2 for 16-byte chunks, and AVX2 for long blocks where the processor and
// the system have it. platform/portable_string_scan.h says what each
// processor's string_scan.h gives.
#pragma once

#if !defined(__x86_64__)
#error "the x86 string scans are x86-64's: a 32-bit x86 program has no SSE2 to count on"
#endif

#include <cpuid.h>
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace quorlap::platform::string_scan {
// Private to the one file that includes them, the C library, so that the
// compiler sees every call whole and keeps registers across it.
namespace {

using Word = std::uint64_t;

constexpr unsigned bits_per_byte = 1;

__attribute__((no_sanitize("address"))) inline Word matches(const unsigned char* chunk,
                                                            unsigned char byte) {
    __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(chunk));
    __m128i equal = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(byte)));
    return static_cast<Word>(static_cast<unsigned>(_mm_movemask_epi8(equal)));
}

__attribute__((no_sanitize("address"))) inline bool any_match_in_64(const unsigned char* chunk,
                                                                    unsigned char byte) {
    const auto* at = reinterpret_cast<const __m128i*>(chunk);
    __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    __m128i first = _mm_or_si128(_mm_cmpeq_epi8(_mm_load_si128(at), wanted),
                                 _mm_cmpeq_epi8(_mm_load_si128(at + 1), wanted));
    __m128i second = _mm_or_si128(_mm_cmpeq_epi8(_mm_load_si128(at + 2), wanted),
                                  _mm_cmpeq_epi8(_mm_load_si128(at + 3), wanted));
    return _mm_movemask_epi8(_mm_or_si128(first, second)) != 0;
}

// Long blocks go 32 bytes a chunk and 128 a loop where the processor and
// the system have AVX2, as the C library's memchr does; the processor is
// asked once, at the first long block, since the question traps to the
// hypervisor on some machines and an ordinary run never needs the answer.
constexpr std::size_t long_block = 1024;

inline bool has_avx2() {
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
inline Wide wide_scans = Wide::unknown;

__attribute__((target("avx2"), no_sanitize("address"), always_inline)) inline unsigned
matches_in(const unsigned char* chunk, __m256i wanted) {
    __m256i bytes = _mm256_load_si256(reinterpret_cast<const __m256i*>(chunk));
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, wanted)));
}

__attribute__((target("avx2"), no_sanitize("address"))) inline std::size_t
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

inline bool scan_wide_here(std::size_t count) {
    if (count < long_block) return false;
    if (wide_scans == Wide::unknown) wide_scans = has_avx2() ? Wide::yes : Wide::no;
    return wide_scans == Wide::yes;
}

// The offset of the first match in a long block, into at, where the wide
// scan takes it.
inline bool scan_long(const unsigned char* start, unsigned char byte, std::size_t limit,
                      std::size_t& at) {
    if (!scan_wide_here(limit)) return false;
    at = scan_wide(start, byte, limit);
    return true;
}

} // namespace
} // namespace quorlap::platform::string_scan
