#include "decimal/decimal_reader.h"

#include "decimal/binary32_narrowing.h"
#include "decimal/binary_format.h"
#include "decimal/decimal_to_binary64.h"
#include "decimal/number_scan.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace quorlap::decimal {

namespace {

using detail::binary32;
using detail::binary64;
using detail::eight_digit_value;
using detail::eight_zeros;
using detail::load_eight;
using detail::narrow_to_binary32;
using detail::nearest_binary64;
using detail::settled_binary64;
using detail::single_limit_bits;
namespace wide = detail::wide;

// long_number_bits gathers the kept digits as 16 and then 4 to 8 more.
static_assert(kept_digits > short_digits && kept_digits <= 24);

// Zero: with no significant digit the point has no position to shift, so
// the exponent alone is the power of ten and decides the limits.
std::uint64_t zero_bits(int exponent) {
    return exponent >= exponent_cap ? binary64::infinity_bits : 0;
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

// The value of the last `count` (1 to 8) of the eight digits in chunk.
std::uint64_t last_digits_value(std::uint64_t chunk, int count) {
    const std::uint64_t dropped = (std::uint64_t{1} << (8 * (8 - count))) - 1;
    return eight_digit_value((chunk & ~dropped) | (eight_zeros & dropped));
}

// Leading zeros of a digit run dropped, eight at a time while they last.
const char* past_zeros(const char* p, std::int64_t& count) {
    while (count >= 8 && load_eight(p) == eight_zeros) {
        p += 8;
        count -= 8;
    }
    for (; count != 0 && *p == '0'; ++p) --count;
    return p;
}

// More than 19 digits, leading zeros included. Of the significant digits
// the first kept_digits count, increased by one unit in the last place when
// the next one is 5 or more; the digits past them only move the point, and
// only those of the integer part do so. False when every digit is a zero.
[[gnu::noinline]] bool long_number_bits(const NumberText& n, std::uint64_t& bits) {
    std::int64_t integer_count = n.integer_count;
    const char* const integer = past_zeros(n.integer, integer_count);
    std::int64_t fraction_count = n.fraction_count;
    const char* fraction = n.fraction;
    std::int64_t power = n.exponent;
    if (integer_count == 0) {
        const std::int64_t all = fraction_count;
        fraction = past_zeros(fraction, fraction_count);
        power -= all - fraction_count;
    }
    const std::int64_t available = integer_count + fraction_count;
    if (available == 0) return false;
    if (available <= short_digits) {
        const std::uint64_t value = detail::digits_value(
            detail::digits_value(0, integer, integer_count), fraction, fraction_count);
        bits = nearest_binary64(value, power - fraction_count);
        return true;
    }
    // The point's shift for a cut after the first `kept` significant digits.
    const auto power_for = [&](std::int64_t kept) {
        const std::int64_t integer_dropped = integer_count > kept ? integer_count - kept : 0;
        const std::int64_t fraction_kept = kept - (integer_count < kept ? integer_count : kept);
        return power + integer_dropped - fraction_kept;
    };
    // Digits 0-15 in one word.
    const std::uint64_t first =
        eight_digit_value(eight_digits_at(integer, integer_count, fraction, 0)) * 100000000 +
        eight_digit_value(eight_digits_at(integer, integer_count, fraction, 8));

    // The kept digits' value lies between the first 19 digits and one unit
    // more in their last place: when both ends round alike, so does it.
    const std::uint64_t head =
        first * 1000 +
        last_digits_value(eight_digits_at(integer, integer_count, fraction, short_digits - 8), 3);
    const std::int64_t head_power = power_for(short_digits);
    const std::uint64_t low = settled_binary64(head, head_power);
    if (low != 0 && settled_binary64(head + 1, head_power) == low) {
        bits = low;
        return true;
    }

    const int kept = available < kept_digits ? static_cast<int>(available) : kept_digits;
    const int rest = kept - 16; // 4 to 8
    std::uint64_t scale = 10000;
    for (int i = 4; i < rest; ++i) scale *= 10;
    const std::uint64_t last =
        last_digits_value(eight_digits_at(integer, integer_count, fraction, kept - 8), rest);
    wide::U128 value = wide::add(wide::multiply(first, scale), {0, last});
    if (available > kept_digits) {
        const char next = kept_digits < integer_count ? integer[kept_digits]
                                                      : fraction[kept_digits - integer_count];
        if (next >= '5') value = wide::add(value, {0, 1}); // 10^24 at most
    }
    bits = nearest_binary64(value, power_for(kept));
    return true;
}

struct Magnitude {
    std::uint64_t bits;
    bool zero; // no significant digit
};

// Capped powers need no test of their own: the smallest significand times
// 10^exponent_cap overflows and the largest times 10^-exponent_cap rounds
// to zero.
[[gnu::always_inline]] inline Magnitude magnitude_of(const NumberText& n) {
    if (n.fits()) {
        if (n.value == 0) return {zero_bits(n.exponent), true};
        return {nearest_binary64(n.value, n.exponent - n.fraction_count), false};
    }
    std::uint64_t bits;
    if (long_number_bits(n, bits)) return {bits, false};
    return {zero_bits(n.exponent), true};
}

// The general case of convert_single.
[[gnu::noinline]] SingleConversion convert_any_single(const char* text, int length) {
    const NumberText n = scan_number(text, length);
    const std::uint64_t magnitude = magnitude_of(n).bits;
    if (magnitude == binary64::infinity_bits) return {SingleOutcome::beyond_binary64, 0.0f};
    if (n.taken < length) return {SingleOutcome::text_left_over, 0.0f};
    if (magnitude > single_limit_bits) return {SingleOutcome::beyond_binary32, 0.0f};
    const std::uint32_t sign = n.negative && !n.no_digits() ? binary32::sign_bit : 0u;
    return {SingleOutcome::stored, std::bit_cast<float>(sign | narrow_to_binary32(magnitude))};
}

} // namespace

DecimalReading read_decimal(const char* text, int length) {
    const NumberText n = scan_number(text, length);
    if (n.no_digits()) return {0.0, n.taken, true, false, false};
    const Magnitude m = magnitude_of(n);
    const bool beyond = m.bits == binary64::infinity_bits;
    const bool below = m.zero ? n.exponent <= -exponent_cap : m.bits < binary64::implicit_bit;
    return {std::bit_cast<double>(m.bits | (n.negative ? binary64::sign_bit : 0)), n.taken, false,
            beyond, below};
}

namespace {

// A conversion as one 64-bit word laid out as SingleConversion is: the
// outcome in the low byte, the value's bits in the high half. The short path
// builds its answer so, in integer registers, and the word becomes the
// structure only once, at its return.
static_assert(sizeof(SingleConversion) == 8 && offsetof(SingleConversion, value) == 4);

constexpr std::uint64_t conversion_word(SingleOutcome outcome, std::uint32_t bits = 0) {
    return std::uint64_t{bits} << 32 | static_cast<std::uint8_t>(outcome);
}

// Not an outcome: the short path leaves the text to the general case.
constexpr std::uint64_t general_case = 0xFF;

[[gnu::always_inline]] inline std::uint64_t short_conversion(const char* text, int length) {
    const NumberText n = scan_number<Blanks::refused>(text, length);
    // No digit (then nothing is taken) or more than 19: the general case.
    if (n.taken != length || static_cast<std::uint64_t>(n.digit_count() - 1) >= short_digits)
        return general_case;
    constexpr std::uint64_t beyond = conversion_word(SingleOutcome::beyond_binary64);
    const std::uint32_t sign = n.negative ? binary32::sign_bit : 0u;
    const std::uint64_t zero = conversion_word(SingleOutcome::stored, sign);
    // As in the general case, a zero's exponent alone decides its limits.
    if (n.value == 0) return n.exponent >= exponent_cap ? beyond : zero;
    // At most 19 digits: the counts and the power fit an int, which keeps
    // the 32-bit target's arithmetic to single registers.
    const int digits = static_cast<int>(n.digit_count());
    const int power = n.exponent - static_cast<int>(n.fraction_count);
    if (power == 0 && n.value < (std::uint64_t{1} << binary32::precision)) {
        // An integer that binary32 holds exactly, as binary64 does: only the
        // bits to place.
        const auto value = static_cast<std::uint32_t>(n.value);
        const int top = 31 - std::countl_zero(value); // fraction_bits or fewer
        const std::uint32_t bits = binary32::encode(value << (binary32::fraction_bits - top), top);
        return conversion_word(SingleOutcome::stored, sign | bits);
    }
    // Past the table every significand overflows; far enough below the
    // binary32 range (and so before the table ends) every one narrows to zero.
    if (power > detail::powers::max_power) return beyond;
    if (power + digits <= detail::narrows_to_zero_below) return zero;
    const std::uint64_t bits = detail::settled_in_table(n.value, power);
    if (bits == 0) return general_case;
    if (bits > single_limit_bits) return conversion_word(SingleOutcome::beyond_binary32);
    return conversion_word(SingleOutcome::stored, sign | narrow_to_binary32(bits));
}

} // namespace

SingleConversion convert_single(const char* text, int length) {
    // The usual typed number first, on a path that calls nothing but the
    // general case, and then only in place of returning: at most 20
    // characters, all of them the number, at most 19 digits, and a value that
    // one product settles, or that certainly overflows or is zero. Longer
    // texts (and the empty one) go to the general case at once, so as not to
    // be scanned twice.
    if (static_cast<unsigned>(length) - 1 >= 20) return convert_any_single(text, length);
    const std::uint64_t word = short_conversion(text, length);
    if (word == general_case) return convert_any_single(text, length);
    return std::bit_cast<SingleConversion>(word);
}

} // namespace quorlap::decimal
