// Public: the one scan of a number's text. Every reader of a whole text (the
// conversion, its short path, the repeat count) takes what this saw rather
// than reading the grammar again. The condensed number, fed a character at a
// time and never holding the whole text, cannot: it encodes the grammar a
// second time in its own states and shares only the exponent rule, and a
// differential test (LongValues) holds the two readings to the same results.
#pragma once

#include "decimal/number_characters.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quorlap::decimal {

// Exponent digits count up to exponent_cap - 1; any larger exponent reads as
// exponent_cap, which is already far past every power of ten that leaves a
// finite non-zero value.
inline constexpr int exponent_cap = 5201;

// The magnitude of an exponent, a digit at a time: the digits count while
// it is below exponent_cap, and any larger one reads as exponent_cap.
struct ExponentDigits {
    int magnitude = 0; // below 10 * exponent_cap

    constexpr void add(char digit) {
        if (magnitude < exponent_cap) magnitude = magnitude * 10 + (digit - '0');
    }
    constexpr int capped() const { return magnitude < exponent_cap ? magnitude : exponent_cap; }
};

// The most digits whose value always fits in 64 bits.
inline constexpr int short_digits = 19;

struct NumberText {
    const char* integer;  // the digits before the period, leading zeros included
    const char* fraction; // the digits after it
    std::int64_t integer_count;
    std::int64_t fraction_count;
    std::uint64_t value; // all the digits as one integer, when they fit (fits())
    int exponent;        // signed, its magnitude capped at exponent_cap
    int taken;           // characters of the number, leading blanks included
    bool negative;

    std::int64_t digit_count() const { return integer_count + fraction_count; }
    bool no_digits() const { return digit_count() == 0; }
    bool fits() const { return digit_count() <= short_digits; }
};

namespace detail {

// Eight characters at once, as the bytes of a little-endian word.
static_assert(std::endian::native == std::endian::little);

inline std::uint64_t load_eight(const char* p) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    return chunk;
}

inline constexpr std::uint64_t eight_zeros = 0x3030303030303030;

// The value of a digit; above 9 for any other character.
constexpr unsigned digit_value(char c) {
    return static_cast<unsigned char>(c) - unsigned{'0'};
}

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr bool are_eight_digits(std::uint64_t chunk) {
    // Each byte is 0x30..0x39 exactly when its high nibble is 3 and adding 6
    // does not carry out of its low nibble.
    return ((chunk & 0xF0F0F0F0F0F0F0F0) |
            (((chunk + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) == 0x3333333333333333;
}

constexpr std::uint64_t eight_digit_value(std::uint64_t chunk) {
    chunk -= eight_zeros;
    chunk = chunk * 10 + (chunk >> 8);                     // pairs of digits
    const std::uint64_t pairs = 0x000000FF000000FF;        // pairs 0 and 2
    chunk = ((chunk & pairs) * 0x000F424000000064 +        // 100, 10^6 << 32
             ((chunk >> 16) & pairs) * 0x0000271000000001) // 1, 10^4 << 32
            >> 32;
    return chunk;
}

// The high bit of each byte that is not a digit, exact up to the first such
// byte (carries and borrows only run from it upwards). Adding 0x46 marks
// 0x3A..0xB9, subtracting 0x30 marks the bytes below 0x30 and from 0xB0.
constexpr std::uint64_t non_digit_bytes(std::uint64_t chunk) {
    return ((chunk + 0x4646464646464646) | (chunk - eight_zeros)) & 0x8080808080808080;
}

struct DigitRun {
    const char* end;
    std::uint64_t value; // wraps past 19 digits
};

// The end of the digits at p, eight at a time while eight characters are
// left. Kept out of the common short case.
[[gnu::noinline]] const char* many_digits_end(const char* p, const char* end);

// The digits at p appended to value; with by_eights, a run of eight or more
// is only measured, its value left for the caller to read when it fits.
template <bool by_eights>
[[gnu::always_inline]] inline DigitRun scan_digits(const char* p, const char* end,
                                                   std::uint64_t value, bool& measured) {
    if (by_eights && end - p >= 8 && are_eight_digits(load_eight(p))) {
        measured = true;
        return {many_digits_end(p + 8, end), 0};
    }
    for (; p != end; ++p) {
        const unsigned digit = digit_value(*p);
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    return {p, value};
}

// The value of count digits at p appended to value (no more than 19 in all).
inline std::uint64_t digits_value(std::uint64_t value, const char* p, std::int64_t count) {
    for (const char* const end = p + count; p != end; ++p)
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    return value;
}

} // namespace detail

// Leading blanks, a sign, digits with at most one period among or around
// them (a period with no digit on either side is no part of the number), and
// an exponent: a letter, a sign or both, then at least one digit; without the
// digit, the letter or sign is left unread. The scan stops at the first
// character that does not continue the number, and never reads past length.
//
// With Blanks::refused no leading blank is taken, so that a text that begins
// with one reads as no number at all, and digits are read a byte at a time,
// which is quicker for a text known to be short.
enum class Blanks : bool { skipped, refused };

template <Blanks blanks = Blanks::skipped>
[[gnu::always_inline]] inline NumberText scan_number(const char* text, int length) {
    const char* p = text;
    const char* const end = text + (length > 0 ? length : 0);
    constexpr bool by_eights = blanks == Blanks::skipped;
    if (by_eights)
        while (p != end && detail::is_blank(*p)) ++p;
    const char* const blanks_end = p;

    bool negative = false;
    if (p != end && is_sign(*p)) negative = *p++ == '-';

    const char* const integer = p;
    bool measured = false;
    detail::DigitRun run = detail::scan_digits<by_eights>(p, end, 0, measured);
    p = run.end;
    const std::int64_t integer_count = p - integer;
    const char* fraction = p;
    std::int64_t fraction_count = 0;
    if (p != end && *p == '.') {
        fraction = ++p;
        run = detail::scan_digits<by_eights>(p, end, run.value, measured);
        p = run.end;
        fraction_count = p - fraction;
    }
    // Blanks and a sign alone, or with a period and no digit on either side
    // of it: only the blanks are taken.
    const bool digits_seen = integer_count + fraction_count != 0;
    if (!digits_seen) p = blanks_end;

    int exponent = 0;
    if (digits_seen && p != end) {
        const char* e = p;
        const bool letter = is_exponent_letter(*e);
        if (letter) ++e;
        bool exponent_negative = false;
        const bool sign = e != end && is_sign(*e);
        if (sign) exponent_negative = *e++ == '-';
        if ((letter || sign) && e != end && is_digit(*e)) {
            ExponentDigits digits;
            for (; e != end && is_digit(*e); ++e) digits.add(*e);
            exponent = exponent_negative ? -digits.capped() : digits.capped();
            p = e;
        }
    }
    std::uint64_t value = run.value;
    if (measured && integer_count + fraction_count <= short_digits) {
        // A long run cut short by a period: few digits, read once more.
        value = detail::digits_value(detail::digits_value(0, integer, integer_count), fraction,
                                     fraction_count);
    }
    return {integer,
            fraction,
            integer_count,
            fraction_count,
            value,
            exponent,
            static_cast<int>(p - text),
            negative};
}

} // namespace quorlap::decimal
