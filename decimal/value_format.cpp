#include "decimal/value_format.h"

#include "decimal/binary_format.h"
#include "decimal/decimal_scale.h"
#include "decimal/seven_digits.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace quorlap::decimal {

namespace {

using detail::binary32;

constexpr std::uint32_t magnitude_mask = binary32::magnitude_mask;
constexpr std::uint32_t exponent_all_ones = binary32::infinity_bits;
constexpr std::uint32_t quiet_bit = binary32::implicit_bit >> 1; // the fraction's top bit

constexpr std::uint64_t all_zeros = 0x3030303030303030u;

// Text is kept in integers with its first character in the lowest byte.
static_assert(std::endian::native == std::endian::little);

template <typename Word>
[[gnu::always_inline]] inline void store_bytes(char* out, Word bytes) {
    std::memcpy(out, &bytes, sizeof bytes);
}

// Where the seven digits go for each decimal exponent n. Either form starts
// with eight characters: d1..dp, '.', d(p+1)..d7, where p is n in fixed form
// and 1 in exponent form. What follows is only '0's in fixed form (there is
// no eighth digit) and "E+xx" in exponent form; it is stored first, as eight
// bytes ending at the text's end, and the head overwrites its front. Looking
// the form up keeps the path free of branches: which form a value takes is
// hard to predict.
struct Layout {
    std::uint64_t integer;  // bytes of w that stay in place: d1..dp
    std::uint64_t fraction; // bytes of w << 8 that follow the point
    std::uint64_t point;    // '.' at byte p
    std::uint64_t tail;     // the last eight bytes of the text
    int length;
};

constexpr int min_exponent = -44; // n of the smallest subnormal
constexpr int max_exponent = 39;  // n of the largest finite value

struct Layouts {
    Layout form[max_exponent - min_exponent + 1];
};

constexpr Layouts make_layouts() {
    Layouts t{};
    for (int n = min_exponent; n <= max_exponent; ++n) {
        Layout& f = t.form[n - min_exponent];
        const bool fixed = n > 0 && n < 8;
        const int p = fixed ? n : 1;
        f.integer = (std::uint64_t{1} << (8 * p)) - 1;
        f.fraction = ~f.integer << 8;
        f.point = std::uint64_t{'.'} << (8 * p);
        f.length = fixed ? n + 7 : 12;
        if (fixed) {
            f.tail = all_zeros;
        } else {
            const int x = n - 1;
            const std::uint64_t size = static_cast<std::uint64_t>(x < 0 ? -x : x);
            f.tail = (std::uint64_t{'E'} << 32) |
                     (static_cast<std::uint64_t>(x < 0 ? '-' : '+') << 40) |
                     ((size / 10 + '0') << 48) | ((size % 10 + '0') << 56);
        }
    }
    return t;
}

constexpr Layouts layouts = make_layouts();

// The text of the seven digits w (as from seven_text) with decimal exponent
// n; returns its length.
int compose(char* p, std::uint64_t w, int n) {
    assert(n >= min_exponent && n <= max_exponent);
    const Layout& f = layouts.form[n - min_exponent];
    store_bytes(p + f.length - 8, f.tail);
    store_bytes(p, (w & f.integer) | ((w << 8) & f.fraction) | f.point);
    return f.length;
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
    char* p = out + (bits >> binary32::sign_shift);
    return compose(p, detail::seven_text(z * detail::integer_scale).text, n) +
           static_cast<int>(p - out);
}

// Infinity and NaN, told apart by the fraction as the extended form sees it:
// a NaN without the quiet bit is signalling whatever else it holds.
const char* special_marker(std::uint32_t bits) {
    const std::uint32_t fraction = bits & binary32::fraction_mask;
    if (fraction == 0) return "1#INF";
    if ((fraction & quiet_bit) == 0) return "1#SNAN";
    if ((bits >> binary32::sign_shift) != 0 && fraction == quiet_bit) return "1#IND";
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
    d.sign = (bits >> binary32::sign_shift) != 0 ? '-' : ' ';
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
    char* p = out + (bits >> binary32::sign_shift);
    return compose(p, s.text, s.exponent) + static_cast<int>(p - out);
}

} // namespace quorlap::decimal
