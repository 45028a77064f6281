#include "decimal/decimal_reader.h"

#include "decimal/binary32_narrowing.h"
#include "decimal/decimal_to_binary64.h"
#include "decimal/number_characters.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quorlap::decimal {

namespace {

using detail::binary64_infinity_bits;
using detail::narrow_to_binary32;
using detail::nearest_binary64;
using detail::settled_binary64;
using detail::single_limit_bits;
namespace powers = detail::powers;
namespace wide = detail::wide;

constexpr int short_digits = 19; // the most that always fit in 64 bits
// long_number_bits gathers the kept digits as 16 and then 4 to 8 more.
static_assert(kept_digits > short_digits && kept_digits <= 24);
constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Eight characters at once, loaded little-endian (both targets are).
constexpr bool are_eight_digits(std::uint64_t chunk) {
    // Each byte is 0x30..0x39 exactly when its high nibble is 3 and adding 6
    // does not carry out of its low nibble.
    return ((chunk & 0xF0F0F0F0F0F0F0F0) |
            (((chunk + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) == 0x3333333333333333;
}

constexpr std::uint64_t eight_digit_value(std::uint64_t chunk) {
    chunk -= 0x3030303030303030;
    chunk = chunk * 10 + (chunk >> 8);                     // pairs of digits
    const std::uint64_t pairs = 0x000000FF000000FF;        // pairs 0 and 2
    chunk = ((chunk & pairs) * 0x000F424000000064 +        // 100, 10^6 << 32
             ((chunk >> 16) & pairs) * 0x0000271000000001) // 1, 10^4 << 32
            >> 32;
    return chunk;
}

std::uint64_t load_eight(const char* p) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    return chunk;
}

struct DigitRun {
    const char* end;
    std::uint64_t value; // wraps past 19 digits; the caller reads them again then
};

// The high bit of each byte that is not a digit, exact up to the first such
// byte (carries and borrows only run from it upwards). Adding 0x46 marks
// 0x3A..0xB9, subtracting 0x30 marks the bytes below 0x30 and from 0xB0.
constexpr std::uint64_t non_digit_bytes(std::uint64_t chunk) {
    return ((chunk + 0x4646464646464646) | (chunk - 0x3030303030303030)) & 0x8080808080808080;
}

// The digits at p appended to value, eight at a time while eight characters
// are left. Kept out of the common short case.
[[gnu::noinline]] DigitRun scan_many_digits(const char* p, const char* end, std::uint64_t value) {
    constexpr std::uint64_t powers_of_ten[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    while (end - p >= 8) {
        const std::uint64_t chunk = load_eight(p);
        const std::uint64_t stop = non_digit_bytes(chunk);
        if (stop == 0) {
            value = value * 100000000 + eight_digit_value(chunk);
            p += 8;
            continue;
        }
        // The n digits before the first other character, moved to the end
        // of an eight-digit word with zeros before them.
        const int n = std::countr_zero(stop) / 8;
        if (n == 0) return {p, value};
        const std::uint64_t moved = (chunk << (8 * (8 - n))) | (0x3030303030303030 >> (8 * n));
        return {p + n, value * powers_of_ten[n] + eight_digit_value(moved)};
    }
    for (; p != end && is_digit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    return {p, value};
}

[[gnu::always_inline]] inline DigitRun scan_digits(const char* p, const char* end,
                                                   std::uint64_t value) {
    if (end - p >= 8 && are_eight_digits(load_eight(p))) return scan_many_digits(p, end, value);
    for (; p != end && is_digit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    return {p, value};
}

struct Reading {
    std::uint64_t bits;
    int taken;
    bool no_digits;
    bool beyond_binary64;
    bool below_binary64_normal;
};

// Zero: with no significant digit the point has no position to shift, so
// the exponent alone is the power of ten and decides the limits.
std::uint64_t zero_bits(int exponent) {
    return exponent >= exponent_cap ? binary64_infinity_bits : 0;
}

// Significant digits at..at+7 of the integer run followed by the fraction
// run, where at + 8 does not pass the last digit; when they straddle the
// period (which sits right after the integer run), two loads and a merge.
std::uint64_t eight_digits_at(const char* integer, std::int64_t integer_count, const char* fraction,
                              std::int64_t at) {
    if (at + 8 <= integer_count) return load_eight(integer + at);
    if (at >= integer_count) return load_eight(fraction + (at - integer_count));
    const int from_integer = static_cast<int>(integer_count - at); // 1 to 7
    const std::uint64_t low = (std::uint64_t{1} << (8 * from_integer)) - 1;
    // The second load starts one byte later, so its fraction digits line up.
    return (load_eight(integer + at) & low) | (load_eight(integer + at + 1) & ~low);
}

// More than 19 digits, leading zeros included. Of the significant digits
// the first kept_digits count, increased by one unit in the last place when
// the next one is 5 or more; the digits past them only move the point, and
// only those of the integer part do so. False when every digit is a zero.
[[gnu::noinline]] bool long_number_bits(const char* integer, std::int64_t integer_count,
                                        const char* fraction, std::int64_t fraction_count,
                                        std::int64_t power, std::uint64_t& bits) {
    for (; integer_count != 0 && *integer == '0'; ++integer) --integer_count;
    if (integer_count == 0)
        for (; fraction_count != 0 && *fraction == '0'; ++fraction, --power) --fraction_count;
    const std::int64_t available = integer_count + fraction_count;
    if (available == 0) return false;
    if (available <= short_digits) {
        std::uint64_t value = 0;
        for (std::int64_t i = 0; i < integer_count; ++i)
            value = value * 10 + static_cast<std::uint64_t>(integer[i] - '0');
        for (std::int64_t i = 0; i < fraction_count; ++i)
            value = value * 10 + static_cast<std::uint64_t>(fraction[i] - '0');
        bits = nearest_binary64(value, power - fraction_count);
        return true;
    }
    const int kept = available < kept_digits ? static_cast<int>(available) : kept_digits;
    // Digits 0-15 in one word, then the rest of the kept ones (4 to 8): the
    // eight digits that end with the last kept one, those among them that
    // belong to the first word turned into zeros.
    const std::uint64_t first =
        eight_digit_value(eight_digits_at(integer, integer_count, fraction, 0)) * 100000000 +
        eight_digit_value(eight_digits_at(integer, integer_count, fraction, 8));
    const int rest = kept - 16; // 4 to 8
    const std::uint64_t overlap = (std::uint64_t{1} << (8 * (8 - rest))) - 1;
    const std::uint64_t last =
        (eight_digits_at(integer, integer_count, fraction, kept - 8) & ~overlap) |
        (0x3030303030303030 & overlap);
    std::uint64_t scale = 10000;
    for (int i = 4; i < rest; ++i) scale *= 10;
    wide::U128 value = wide::add(wide::multiply(first, scale), {0, eight_digit_value(last)});
    if (available > kept_digits) {
        const char next = kept_digits < integer_count ? integer[kept_digits]
                                                      : fraction[kept_digits - integer_count];
        if (next >= '5') value = wide::add(value, {0, 1}); // 10^24 at most
    }
    const std::int64_t integer_dropped = integer_count > kept ? integer_count - kept : 0;
    const std::int64_t fraction_kept = kept - (integer_count < kept ? integer_count : kept);
    bits = nearest_binary64(value, power + integer_dropped - fraction_kept);
    return true;
}

[[gnu::always_inline]] inline Reading read(const char* text, int length) {
    const char* p = text;
    const char* const end = text + (length > 0 ? length : 0);
    while (p != end && is_blank(*p)) ++p;
    const int blanks = static_cast<int>(p - text);

    bool negative = false;
    if (p != end && is_sign(*p)) negative = *p++ == '-';

    // Leading zeros are taken like any digit here; only a number of more than
    // 19 digits needs to tell them apart.
    const char* const integer = p;
    DigitRun run = scan_digits(p, end, 0);
    p = run.end;
    const std::int64_t integer_count = p - integer;
    const char* fraction = p;
    std::int64_t fraction_count = 0;
    // A period with no digit on either side is not part of the number.
    if (p != end && *p == '.' && (integer_count != 0 || (p + 1 != end && is_digit(p[1])))) {
        fraction = ++p;
        run = scan_digits(p, end, run.value);
        p = run.end;
        fraction_count = p - fraction;
    }
    const std::int64_t count = integer_count + fraction_count;
    if (count == 0) return {0, blanks, true, false, false};

    // The exponent: a letter, a sign or both, then at least one digit; without
    // the digit, the letter or sign is left unread.
    int exponent = 0;
    if (p != end) {
        const char* e = p;
        const bool letter = is_exponent_letter(*e);
        if (letter) ++e;
        bool exponent_negative = false;
        const bool sign = e != end && is_sign(*e);
        if (sign) exponent_negative = *e++ == '-';
        if ((letter || sign) && e != end && is_digit(*e)) {
            // Below exponent_cap the digits count; anything larger reads as it.
            for (; e != end && is_digit(*e); ++e)
                if (exponent < exponent_cap) exponent = exponent * 10 + (*e - '0');
            if (exponent > exponent_cap) exponent = exponent_cap;
            if (exponent_negative) exponent = -exponent;
            p = e;
        }
    }

    const std::uint64_t sign_mask = negative ? sign_bit : 0;
    const int taken = static_cast<int>(p - text);
    // Capped powers need no test of their own: the smallest significand times
    // 10^exponent_cap overflows and the largest times 10^-exponent_cap rounds
    // to zero.
    std::uint64_t bits;
    bool zero;
    if (count <= short_digits) {
        zero = run.value == 0;
        bits = zero ? zero_bits(exponent) : nearest_binary64(run.value, exponent - fraction_count);
    } else {
        zero = !long_number_bits(integer, integer_count, fraction, fraction_count, exponent, bits);
        if (zero) bits = zero_bits(exponent);
    }
    const bool beyond = bits == binary64_infinity_bits;
    const bool below = zero ? exponent <= -exponent_cap : bits < (std::uint64_t{1} << 52);
    return {bits | sign_mask, taken, false, beyond, below};
}

// The general case of convert_single.
[[gnu::noinline]] SingleConversion convert_any_single(const char* text, int length) {
    const Reading r = read(text, length);
    if (r.beyond_binary64) return {SingleOutcome::beyond_binary64, 0.0f};
    if (r.taken < length) return {SingleOutcome::text_left_over, 0.0f};
    const std::uint64_t magnitude = r.bits & ~sign_bit;
    if (magnitude > single_limit_bits) return {SingleOutcome::beyond_binary32, 0.0f};
    const std::uint32_t sign = (r.bits & sign_bit) != 0 ? 0x80000000u : 0u;
    return {SingleOutcome::stored, std::bit_cast<float>(sign | narrow_to_binary32(magnitude))};
}

} // namespace

DecimalReading read_decimal(const char* text, int length) {
    const Reading r = read(text, length);
    return {std::bit_cast<double>(r.bits), r.taken, r.no_digits, r.beyond_binary64,
            r.below_binary64_normal};
}

SingleConversion convert_single(const char* text, int length) {
    // The usual typed number first, on a path that calls nothing but the
    // general case, and then only in place of returning: at most 20
    // characters, which are a sign, at most 19 digits with or without a
    // period, an exponent of at most four digits, and a value that one
    // product settles, or that certainly overflows or is zero. Anything else
    // is left to the general case from the start; longer texts go there at
    // once, so as not to be scanned twice.
    if (length <= 0 || length > 20) return convert_any_single(text, length);
    const char* p = text;
    const char* const end = text + length;
    std::uint32_t sign = 0;
    if (is_sign(*p)) sign = *p++ == '-' ? 0x80000000u : 0u;
    const char* const digits = p;
    std::uint64_t value = 0;
    for (; p != end && is_digit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    std::int64_t count = p - digits;
    std::int64_t fraction_count = 0;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        for (; p != end && is_digit(*p); ++p)
            value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        fraction_count = p - fraction;
        count += fraction_count;
    }
    if (count == 0 || count > short_digits) return convert_any_single(text, length);
    int exponent = 0;
    if (p != end) {
        const bool letter = is_exponent_letter(*p);
        if (letter) ++p;
        bool negative = false;
        const bool exponent_sign = p != end && is_sign(*p);
        if (exponent_sign) negative = *p++ == '-';
        const char* const first = p;
        for (; p != end && is_digit(*p) && p - first < 5; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (!(letter || exponent_sign) || p != end || p == first || p - first > 4)
            return convert_any_single(text, length);
        // No cap needed: from exponent_cap on the outcome is the same either way.
        if (negative) exponent = -exponent;
    }
    constexpr SingleConversion beyond{SingleOutcome::beyond_binary64, 0.0f};
    const SingleConversion zero{SingleOutcome::stored, std::bit_cast<float>(sign)};
    // As in the general case, a zero's exponent alone decides its limits.
    if (value == 0) return exponent >= exponent_cap ? beyond : zero;
    const std::int64_t power = exponent - fraction_count;
    // Past the table every significand overflows or rounds to zero.
    if (power > powers::max_power) return beyond;
    if (power < powers::min_power) return zero;
    const std::uint64_t bits = settled_binary64(value, power);
    if (bits == 0) return convert_any_single(text, length);
    // Rounded up to infinity: no text of 20 characters gets there, but the
    // outcome must not hang on that.
    if (bits == binary64_infinity_bits) return beyond;
    if (bits > single_limit_bits) return {SingleOutcome::beyond_binary32, 0.0f};
    return {SingleOutcome::stored, std::bit_cast<float>(sign | narrow_to_binary32(bits))};
}

} // namespace quorlap::decimal
