#include "console/value_format.h"

#include "console/decimal_scale.h"
#include "console/seven_digits.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quorlap::console {

namespace {

constexpr std::uint32_t magnitude_mask = 0x7FFFFFFFu;
constexpr std::uint32_t exponent_all_ones = 0x7F800000u;
constexpr std::uint32_t quiet_bit = 0x400000u;

constexpr std::uint64_t all_zeros = 0x3030303030303030u;

// Text is kept in integers with its first character in the lowest byte.
static_assert(std::endian::native == std::endian::little);

template <typename Word>
[[gnu::always_inline]] inline void store_bytes(char* out, Word bytes) {
    std::memcpy(out, &bytes, sizeof bytes);
}

// Branch-free choice: the compiler turns plain conditionals on the form into
// branches, and which form a value takes is hard to predict.
std::uint64_t select(bool first, std::uint64_t a, std::uint64_t b) {
    const std::uint64_t mask = 0 - std::uint64_t{first};
    return (a & mask) | (b & ~mask);
}

// "E-45" .. "E+38" as four bytes, 'E' lowest, indexed by the exponent + 45.
struct ExponentTexts {
    std::uint32_t text[45 + 38 + 1];
};

constexpr ExponentTexts make_exponent_texts() {
    ExponentTexts t{};
    for (int x = -45; x <= 38; ++x) {
        const std::uint32_t size = static_cast<std::uint32_t>(x < 0 ? -x : x);
        t.text[x + 45] = 'E' | (std::uint32_t{x < 0 ? 0x2Du : 0x2Bu} << 8) | // '-' or '+'
                         ((size / 10 + '0') << 16) | ((size % 10 + '0') << 24);
    }
    return t;
}

constexpr ExponentTexts exponent_texts = make_exponent_texts();

// The text of the seven digits w (as from seven_text) with decimal exponent
// n; returns its length. Both forms are built and one is picked by select().
//
// Either form starts with eight characters: d1..dp, '.', d(p+1)..d7, where p
// is n in fixed form and 1 in exponent form. What follows is only '0's in
// fixed form (there is no eighth digit) and "E+xx" in exponent form; it is
// stored first, as eight bytes ending at the text's end, and the head
// overwrites its front.
int compose(char* p, std::uint64_t w, int n) {
    const bool fixed = static_cast<unsigned>(n - 1) < 7;
    const int point = static_cast<int>(select(fixed, static_cast<std::uint64_t>(n), 1));
    const std::uint64_t integer = (std::uint64_t{1} << (8 * point)) - 1;
    const std::uint64_t head =
        (w & integer) | (std::uint64_t{'.'} << (8 * point)) | ((w << 8) & (~integer << 8));
    const std::uint64_t exponent = std::uint64_t{exponent_texts.text[n - 1 + 45]} << 32;
    const int length = static_cast<int>(select(fixed, static_cast<std::uint64_t>(n + 7), 12));
    store_bytes(p + length - 8, select(fixed, all_zeros, exponent));
    store_bytes(p, head);
    return length;
}

// format_single's digits from the exact 17, half up on the 8th (a missing
// 8th digit is a trailing zero, so it never rounds up). Out of line and
// entered by a tail call: rarely needed, and inline it would crowd the
// registers of the fast path.
[[gnu::noinline]] int format_exact(std::uint32_t bits, char* out) {
    const detail::ScaledDigits exact = detail::scaled_digits(bits & magnitude_mask);
    std::uint64_t z = (exact.digits + 5000000000u) / 10000000000u;
    int n = exact.exponent;
    if (z == 10000000) {
        z = 1000000;
        ++n;
    }
    out[0] = '-';
    char* p = out + (bits >> 31);
    return compose(p, detail::seven_text(z * detail::integer_scale).text, n) +
           static_cast<int>(p - out);
}

// Infinity and NaN, told apart by the fraction as the extended form sees it:
// a NaN without the quiet bit is signalling whatever else it holds.
const char* special_marker(std::uint32_t bits) {
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    if (fraction == 0) return "1#INF";
    if ((fraction & quiet_bit) == 0) return "1#SNAN";
    if ((bits >> 31) != 0 && fraction == quiet_bit) return "1#IND";
    return "1#QNAN";
}

bool is_special(std::uint32_t bits) {
    return (bits & exponent_all_ones) == exponent_all_ones;
}

} // namespace

DecimalDigits decimal_digits(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t magnitude = bits & magnitude_mask;
    DecimalDigits d{};
    d.sign = (bits >> 31) != 0 ? '-' : ' ';
    if (is_special(bits)) {
        const char* marker = special_marker(bits);
        d.exponent = 1;
        d.length = static_cast<int>(std::strlen(marker));
        std::memcpy(d.digits, marker, static_cast<std::size_t>(d.length));
        d.valid = false;
        return d;
    }
    d.valid = true;
    if (magnitude == 0) {
        d.sign = ' ';
        d.exponent = 0;
        d.digits[0] = '0';
        d.length = 1;
        return d;
    }
    const detail::ScaledDigits s = detail::scaled_digits(magnitude);
    d.exponent = s.exponent;
    std::uint64_t rest = s.digits;
    for (int i = 16; i > 0; i -= 2) {
        std::memcpy(d.digits + i - 1, &detail::digit_pairs.text[rest % 100], 2);
        rest /= 100;
    }
    d.digits[0] = static_cast<char>('0' + rest);
    d.length = 17;
    while (d.digits[d.length - 1] == '0') --d.length;
    return d;
}

int format_single(float value, char* out) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t magnitude = bits & magnitude_mask;
    if (is_special(bits)) {
        const char* marker = special_marker(bits);
        std::memcpy(out, ".............", 13);
        std::memcpy(out, marker, std::strlen(marker));
        return 13;
    }
    if (magnitude == 0) {
        std::memcpy(out, "0.000000E+00", 12);
        return 12;
    }
    const detail::SevenDigits s = detail::seven_digits(magnitude);
    if (!s.decided) return format_exact(bits, out);
    // The sign is written unconditionally and kept only for negative values.
    out[0] = '-';
    char* p = out + (bits >> 31);
    return compose(p, s.text, s.exponent) + static_cast<int>(p - out);
}

} // namespace quorlap::console
