// Checks decimal_digits and format_single against a reference built from the
// library's exact decimal expansion and plain string rounding.
//
//   format_exhaustive         every 1009th bit pattern plus the neighbourhoods
//                             of the powers of ten and of the range limits
//   format_exhaustive --all   all 2^32 bit patterns
#include "decimal/value_format.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using quorlap::decimal::DecimalDigits;

// Fixed buffers, not std::string: with many threads, heap allocation per
// pattern serialises on some run-times' heap lock.
struct Reference {
    char sign;
    int exponent;
    bool valid;
    char digits[18]; // or the marker
    int length;
    char text[16];
    int text_length;
};

// The marker as the 64-bit significand of the extended form sees it: explicit
// leading bit, then the 23 fraction bits at the top of the remaining 63.
const char* marker_of(std::uint32_t bits) {
    const std::uint64_t lead = std::uint64_t{1} << 63;
    const std::uint64_t quiet = std::uint64_t{1} << 62;
    const std::uint64_t s = lead | (std::uint64_t{bits & 0x7FFFFFu} << 40);
    const bool negative = (bits >> 31) != 0;
    if (s != lead && (s & quiet) == 0) return "1#SNAN";
    if (negative && s == (lead | quiet)) return "1#IND";
    if (s != lead) return "1#QNAN";
    return "1#INF";
}

// Adds one unit at the last of count digits; returns false when the carry
// runs out of the digits (all nines).
bool increment(char* digits, int count) {
    for (int i = count; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

Reference reference(std::uint32_t bits) {
    Reference r{};
    const bool negative = (bits >> 31) != 0;
    auto put = [&r](char c) { r.text[r.text_length++] = c; };
    r.sign = negative ? '-' : ' ';
    if (((bits >> 23) & 0xFF) == 0xFF) {
        const char* marker = marker_of(bits);
        r.exponent = 1;
        r.length = static_cast<int>(std::strlen(marker));
        std::memcpy(r.digits, marker, static_cast<std::size_t>(r.length));
        std::memset(r.text, '.', 13);
        std::memcpy(r.text, marker, static_cast<std::size_t>(r.length));
        r.text_length = 13;
        return r;
    }
    r.valid = true;
    if ((bits & 0x7FFFFFFFu) == 0) {
        r.sign = ' ';
        r.digits[0] = '0';
        r.length = 1;
        for (const char* c = "0.000000E+00"; *c != 0; ++c) put(*c);
        return r;
    }

    // A binary32 value has at most 112 significant decimal digits, so 121
    // digits in scientific form are its exact expansion.
    const double magnitude = static_cast<double>(std::bit_cast<float>(bits & 0x7FFFFFFFu));
    char sci[160];
    const char* const end =
        std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 120).ptr;
    const char* e_at = std::find(static_cast<const char*>(sci), end, 'e');
    char all[128];
    int count = 0;
    all[count++] = sci[0];
    for (const char* c = sci + 2; c < e_at; ++c) all[count++] = *c;
    if (count != 121 ||
        std::find_if(all + 113, all + count, [](char c) { return c != '0'; }) != all + count) {
        std::fprintf(stderr, "reference expansion not exact for %08X\n", bits);
        std::abort();
    }
    int n = std::atoi(e_at + 1) + 1;

    // 18 digits cut, half up at the 18th, trailing zeros dropped.
    std::memcpy(r.digits, all, 17);
    r.length = 17;
    if (all[17] >= '5' && !increment(r.digits, 17)) {
        r.digits[0] = '1';
        r.length = 1;
        ++n;
    }
    while (r.length > 1 && r.digits[r.length - 1] == '0') --r.length;
    r.exponent = n;

    // Those cut to 7, half up at the 8th.
    char seven[7];
    int kept = std::min(r.length, 7);
    std::memcpy(seven, r.digits, static_cast<std::size_t>(kept));
    if (r.length > 7 && r.digits[7] >= '5' && !increment(seven, 7)) {
        seven[0] = '1';
        kept = 1;
        ++n;
    }
    auto position = [&](int i) { return i < kept ? seven[i] : '0'; };
    if (negative) put('-');
    if (n > 0 && n < 8) {
        for (int i = 0; i < n; ++i) put(position(i));
        put('.');
        for (int i = n; i < n + 6; ++i) put(position(i));
    } else {
        put(position(0));
        put('.');
        for (int i = 1; i < 7; ++i) put(position(i));
        const int exponent = n - 1;
        put('E');
        put(exponent < 0 ? '-' : '+');
        char size[16];
        std::snprintf(size, sizeof size, "%02d", exponent < 0 ? -exponent : exponent);
        for (const char* c = size; *c != 0; ++c) put(*c);
    }
    return r;
}

struct Checker {
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> failures{0};
    std::mutex report_lock;

    // Counts only failures; the workers add up the checked patterns per chunk,
    // a shared counter per pattern would be contended.
    void check(std::uint32_t bits) {
        const Reference want = reference(bits);
        char text[quorlap::decimal::format_single_max + 1];
        const int length = quorlap::decimal::format_single(std::bit_cast<float>(bits), text);
        const DecimalDigits got = quorlap::decimal::decimal_digits(std::bit_cast<float>(bits));
        const bool text_ok = length == want.text_length &&
                             std::memcmp(text, want.text, static_cast<std::size_t>(length)) == 0;
        const bool digits_ok =
            got.sign == want.sign && got.exponent == want.exponent && got.valid == want.valid &&
            got.length == want.length &&
            std::memcmp(got.digits, want.digits, static_cast<std::size_t>(want.length)) == 0;
        if (text_ok && digits_ok) return;
        if (failures.fetch_add(1) < 20) {
            const std::lock_guard<std::mutex> hold(report_lock);
            const int shown = std::clamp(length, 0, quorlap::decimal::format_single_max);
            const int dlen = std::clamp(got.length, 0, 17);
            std::printf("%08X: text \"%.*s\" want \"%.*s\"; digits '%c' %d \"%.*s\" want '%c' "
                        "%d \"%.*s\"\n",
                        bits, shown, text, want.text_length, want.text, got.sign, got.exponent,
                        dlen, got.digits, want.sign, want.exponent, want.length, want.digits);
        }
    }
};

// Patterns for the sampled run: a stride through the whole space, plus the
// values around each power of ten and around the ends of the ranges, where
// the carries happen.
std::vector<std::uint32_t> sampled_patterns() {
    std::vector<std::uint32_t> p;
    for (std::uint64_t b = 0; b < (std::uint64_t{1} << 32); b += 1009)
        p.push_back(static_cast<std::uint32_t>(b));
    std::vector<std::uint32_t> centres = {0x00000000u, 0x00800000u, 0x7F7FFFFFu, 0x7F800000u,
                                          0x7FC00000u};
    for (int i = -45; i <= 38; ++i) {
        const std::string t = "1e" + std::to_string(i);
        centres.push_back(std::bit_cast<std::uint32_t>(std::strtof(t.c_str(), nullptr)));
    }
    for (const std::uint32_t c : centres) {
        for (std::int64_t d = -300; d <= 300; ++d) {
            const std::int64_t b = static_cast<std::int64_t>(c) + d;
            if (b < 0 || b > 0x7FFFFFFF) continue;
            p.push_back(static_cast<std::uint32_t>(b));
            p.push_back(static_cast<std::uint32_t>(b) | 0x80000000u);
        }
    }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    const bool all = argc > 1 && std::strcmp(argv[1], "--all") == 0;
    if (argc > 2 || (argc == 2 && !all)) {
        std::fprintf(stderr, "usage: %s [--all]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::uint32_t> sample =
        all ? std::vector<std::uint32_t>{} : sampled_patterns();
    const std::uint64_t total = all ? (std::uint64_t{1} << 32) : sample.size();

    Checker checker;
    std::atomic<std::uint64_t> next{0};
    constexpr std::uint64_t chunk = 1 << 16;
    auto worker = [&] {
        for (;;) {
            const std::uint64_t begin = next.fetch_add(chunk);
            if (begin >= total) return;
            const std::uint64_t end = std::min(total, begin + chunk);
            for (std::uint64_t i = begin; i < end; ++i)
                checker.check(all ? static_cast<std::uint32_t>(i)
                                  : sample[static_cast<std::size_t>(i)]);
            checker.checked.fetch_add(end - begin, std::memory_order_relaxed);
        }
    };
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %llu patterns, %llu mismatches, %u threads, %.1f s\n", all ? "all" : "sampled",
                static_cast<unsigned long long>(checker.checked.load()),
                static_cast<unsigned long long>(checker.failures.load()), threads, seconds);
    return checker.failures.load() == 0 && checker.checked.load() == total ? 0 : 1;
}
