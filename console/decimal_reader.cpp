#include "console/decimal_reader.h"

#include "console/binary32_narrowing.h"
#include "console/decimal_to_binary64.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace quorlap::console {

namespace {

constexpr int short_digits = 19; // the most that always fit in 64 bits
constexpr int kept_digits = 24;
constexpr int exponent_cap = 5201;
constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
constexpr bool is_exponent_letter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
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

struct DigitRun {
    const char* end;
    std::uint64_t value; // wraps past 19 digits; the caller reads them again then
};

// The digits at p appended to value. Runs of eight at a time are kept out of
// the common short case.
[[gnu::noinline]] DigitRun scan_many_digits(const char* p, const char* end, std::uint64_t value) {
    while (end - p >= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        if (!are_eight_digits(chunk)) break;
        value = value * 100000000 + eight_digit_value(chunk);
        p += 8;
    }
    for (; p != end && is_digit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    return {p, value};
}

[[gnu::always_inline]] inline DigitRun scan_digits(const char* p, const char* end,
                                                   std::uint64_t value) {
    if (end - p >= 8) return scan_many_digits(p, end, value);
    for (; p != end && is_digit(*p); ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    return {p, value};
}

struct Reading {
    std::uint64_t bits;
    int taken;
    bool no_digits;
    bool overflow;
    bool underflow;
};

// Zero: with no significant digit the point has no position to shift, so
// the exponent alone is the power of ten and decides the limits.
std::uint64_t zero_bits(int exponent) {
    return exponent >= exponent_cap ? binary64_infinity_bits : 0;
}

// More than 19 digits, leading zeros included. Of the significant digits
// the first 24 count, increased by one unit in the last place when the 25th
// is 5 or more; the digits past the 24th only move the point, and only those
// of the integer part do so. False when every digit is a zero.
[[gnu::noinline]] bool long_number_bits(const char* integer, std::int64_t integer_count,
                                        const char* fraction, std::int64_t fraction_count,
                                        std::int64_t power, std::uint64_t& bits) {
    for (; integer_count != 0 && *integer == '0'; ++integer) --integer_count;
    if (integer_count == 0)
        for (; fraction_count != 0 && *fraction == '0'; ++fraction, --power) --fraction_count;
    if (integer_count + fraction_count == 0) return false;

    // The first 25 significant digits side by side, zeros after them.
    char digit[32];
    std::memset(digit, '0', sizeof digit);
    const int from_integer = static_cast<int>(integer_count < 25 ? integer_count : 25);
    const std::int64_t room = 25 - from_integer;
    const int from_fraction = static_cast<int>(fraction_count < room ? fraction_count : room);
    std::memcpy(digit, integer, static_cast<std::size_t>(from_integer));
    std::memcpy(digit + from_integer, fraction, static_cast<std::size_t>(from_fraction));
    std::uint64_t chunk[3];
    std::memcpy(chunk, digit, sizeof chunk);
    // 24 digits, with zeros after the kept ones when there are fewer.
    wide::U128 value =
        wide::add(wide::multiply(eight_digit_value(chunk[0]), 10000000000000000),
                  {0, eight_digit_value(chunk[1]) * 100000000 + eight_digit_value(chunk[2])});
    const int available = from_integer + from_fraction;
    if (available > kept_digits && digit[kept_digits] >= '5')
        value = wide::add(value, {0, 1}); // 10^24 at most
    const int kept = available < kept_digits ? available : kept_digits;
    const std::int64_t integer_dropped = integer_count > kept ? integer_count - kept : 0;
    const int fraction_kept = kept - (from_integer < kept ? from_integer : kept);
    bits = nearest_binary64(value, power + integer_dropped - fraction_kept - (kept_digits - kept));
    return true;
}

[[gnu::always_inline]] inline Reading read(const char* text, int length) {
    const char* p = text;
    const char* const end = text + (length > 0 ? length : 0);
    while (p != end && is_blank(*p)) ++p;
    const int blanks = static_cast<int>(p - text);

    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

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
        const bool sign = e != end && (*e == '+' || *e == '-');
        if (sign) exponent_negative = *e++ == '-';
        if ((letter || sign) && e != end && is_digit(*e)) {
            for (; e != end && is_digit(*e); ++e) {
                exponent = exponent * 10 + (*e - '0');
                if (exponent >= exponent_cap) exponent = exponent_cap;
            }
            if (exponent_negative) exponent = -exponent;
            p = e;
        }
    }

    const std::uint64_t sign_mask = negative ? sign_bit : 0;
    const int taken = static_cast<int>(p - text);
    // Powers beyond +-5200 need no test of their own: the smallest significand
    // times 10^5201 overflows and the largest times 10^-5201 rounds to zero.
    std::uint64_t bits;
    bool zero;
    if (count <= short_digits) {
        zero = run.value == 0;
        bits = zero ? zero_bits(exponent) : nearest_binary64(run.value, exponent - fraction_count);
    } else {
        zero = !long_number_bits(integer, integer_count, fraction, fraction_count, exponent, bits);
        if (zero) bits = zero_bits(exponent);
    }
    const bool overflow = bits == binary64_infinity_bits;
    const bool underflow = zero ? exponent <= -exponent_cap : bits < (std::uint64_t{1} << 52);
    return {bits | sign_mask, taken, false, overflow, underflow};
}

// 0x1.fffffe0000001p+127: the largest binary32 value plus 2^75.
constexpr std::uint64_t single_limit_bits = 0x47EFFFFFE0000001;

} // namespace

DecimalReading read_decimal(const char* text, int length) {
    const Reading r = read(text, length);
    return {std::bit_cast<double>(r.bits), r.taken, r.no_digits, r.overflow, r.underflow};
}

SingleConversion convert_single(const char* text, int length) {
    const Reading r = read(text, length);
    if (r.overflow) return {SingleOutcome::overflow, 0.0f};
    if (r.taken < length) return {SingleOutcome::invalid, 0.0f};
    const std::uint64_t magnitude = r.bits & ~sign_bit;
    if (magnitude > single_limit_bits) return {SingleOutcome::out_of_range, 0.0f};
    const std::uint32_t sign = (r.bits & sign_bit) != 0 ? 0x80000000u : 0u;
    return {SingleOutcome::stored, std::bit_cast<float>(sign | narrow_to_binary32(magnitude))};
}

} // namespace quorlap::console
