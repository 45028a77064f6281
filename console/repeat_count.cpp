/*
 * Turns the text of a repeat count into a 32-bit integer. The reader is a state machine that takes
 * an optional sign, decimal digits and, after a "#", digits in the base just read. Its first
 * error, or an end mark among the decimal digits, makes it ignore all later characters.
 * read_integer tries a quick scan for plain decimals first, then replays other text through the
 * reader and raises the error it holds.
 */
#include "console/repeat_count.h"

#include "console/input_characters.h"
#include "decimal/number_characters.h"
#include "decimal/number_scan.h"
#include "runtime/run_time_error.h"

#include <cstring>

namespace quorlap::console {
namespace {

constexpr std::uint32_t int32_max = 2147483647;

// 0 ... 35 for "0"-"9", "a"-"z" and "A"-"Z"; -1 for anything else.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

} // namespace

void RepeatCountReader::add(char c) {
    if (error_ || phase_ == Phase::ended) return;
    if (phase_ == Phase::sign) {
        // The phase moves on before the test, so a second sign, as in "--5", is an invalid
        // integer.
        phase_ = Phase::decimal;
        if (decimal::is_sign(c)) {
            negative_ = c == '-';
            return;
        }
    }
    if (phase_ == Phase::decimal) {
        if (decimal::is_digit(c)) {
            // Up to 214748364 the next step gives at most 2147483649, which still fits 32 unsigned
            // bits, so the range check after it sees the true value.
            if (value_ > int32_max / 10) {
                error_ = runtime::ErrorNumber::integer_overflow;
                return;
            }
            value_ = value_ * 10 + static_cast<std::uint32_t>(c - '0');
            if (value_ > int32_max) error_ = runtime::ErrorNumber::integer_overflow;
        } else if (c == end_of_file_mark) {
            phase_ = Phase::ended;
        } else if (c == '#') {
            // No digits, or only zeros, before the "#" mean base 16: "#1F" gives 1 * 16 + 15 = 31.
            base_ = value_ == 0 ? 16 : value_;
            if (base_ < 2 || base_ > 36) error_ = runtime::ErrorNumber::illegal_radix;
            value_ = 0;
            phase_ = Phase::based;
        } else {
            error_ = runtime::ErrorNumber::invalid_integer;
        }
        return;
    }
    if (c == '#') {
        error_ = runtime::ErrorNumber::multiple_radix_specifiers;
        return;
    }
    int digit = digit_value(c);
    if (digit < 0 || static_cast<std::uint32_t>(digit) >= base_) {
        error_ = runtime::ErrorNumber::invalid_integer;
        return;
    }
    if (value_ > int32_max / base_) {
        error_ = runtime::ErrorNumber::integer_overflow;
        return;
    }
    // At most int32_max + 35: fits, and other bases than ten may wrap.
    value_ = value_ * base_ + static_cast<std::uint32_t>(digit);
    // The division check lets "10#2147483648" through, since 214748364 does not exceed its limit.
    if (base_ == 10 && value_ > int32_max) error_ = runtime::ErrorNumber::integer_overflow;
}

std::int32_t RepeatCountReader::value() const {
    // Negated as unsigned, 5 becomes 4294967291, which converts to -5.
    std::uint32_t bits = negative_ ? 0u - value_ : value_;
    return static_cast<std::int32_t>(bits);
}

std::int32_t read_integer(const char* text, int length) {
    // The one value whose magnitude does not fit on its own.
    static constexpr char most_negative[] = "-2147483648";
    if (length == 11 && std::memcmp(text, most_negative, 11) == 0) return -2147483647 - 1;
    // The usual count, a sign and decimal digits alone, from the number's
    // scan; any other text, or one too large, goes through the reader, which
    // finds its fault.
    const decimal::NumberText n = decimal::scan_number<decimal::Blanks::refused>(text, length);
    // The integer digits must reach the end of the text, which keeps fractions and exponents off
    // this path.
    const bool plain_integer = n.taken == length && n.integer + n.integer_count == text + length;
    if (plain_integer && n.fits() && n.value <= int32_max) {
        const std::uint32_t magnitude = static_cast<std::uint32_t>(n.value);
        return static_cast<std::int32_t>(n.negative ? 0u - magnitude : magnitude);
    }
    RepeatCountReader reader;
    for (int i = 0; i < length; ++i) reader.add(text[i]);
    // A based count such as "16#FF" also comes this way and passes without error, as 255.
    if (reader.error()) runtime::raise_error(*reader.error(), runtime::StatementKind::READ);
    return reader.value();
}

} // namespace quorlap::console
