/*
 * Builds a number text together with its value. The leading digit's power of ten is drawn on its
 * own and the written exponent worked back from it, so the magnitude stays in the drawn range
 * wherever the point falls, apart from a rare huge exponent. All draws come from the caller's
 * generator, so an added draw changes the texts after it.
 */
#include "random_text.h"

#include "decimal_reference.h"

#include <algorithm>

namespace quorlap::test {

namespace {

int uniform(std::mt19937_64& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

int leading_power(std::mt19937_64& rng) {
    switch (uniform(rng, 0, 9)) {
    case 0:
        return uniform(rng, -330, -300); // subnormal range and below
    case 1:
        return uniform(rng, 300, 312); // near overflow
    case 2:
        return uniform(rng, -5300, 5300);
    case 3:
        return uniform(rng, -25, 25);
    default:
        return uniform(rng, -330, 312);
    }
}

} // namespace

NumberText random_number_text(std::mt19937_64& rng) {
    NumberText n;
    n.negative = uniform(rng, 0, 1) == 1;
    const int count = uniform(rng, 1, 40);
    // Never zero, or the power drawn for the leading digit would belong to a later one.
    std::string digits(1, static_cast<char>('1' + uniform(rng, 0, 8)));
    for (int i = 1; i < count; ++i) {
        // Runs of zeros and nines make trailing zeros and carries likely.
        const int kind = uniform(rng, 0, 5);
        digits += kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + uniform(rng, 0, 9));
    }
    const bool point = uniform(rng, 0, 3) != 0;
    const int integer_digits = point ? uniform(rng, 0, count) : count;
    // Zeros between the point and the first digit when the integer part is empty.
    const int fraction_zeros =
        point && integer_digits == 0 ? uniform(rng, 0, 3) * uniform(rng, 0, 3) : 0;
    const int leading_zeros = uniform(rng, 0, 4) == 0 ? uniform(rng, 1, 3) : 0;

    // The leading digit weighs 10^(integer_digits - 1 - fraction_zeros + written).
    long long written = leading_power(rng) - (integer_digits - 1 - fraction_zeros);
    // About one text in 51 gets an exponent far beyond the cap applied below.
    if (uniform(rng, 0, 50) == 0) written = (written < 0 ? -1 : 1) * 123456789012LL;

    std::string text = n.negative ? "-" : (uniform(rng, 0, 3) == 0 ? "+" : "");
    if (uniform(rng, 0, 5) == 0)
        text = std::string(static_cast<std::size_t>(uniform(rng, 1, 2)), ' ') + text;
    text += std::string(static_cast<std::size_t>(leading_zeros), '0');
    text += digits.substr(0, static_cast<std::size_t>(integer_digits));
    if (point)
        text += cat(".", std::string(static_cast<std::size_t>(fraction_zeros), '0'),
                    digits.substr(static_cast<std::size_t>(integer_digits)));

    const int form = uniform(rng, 0, 5);
    if (written != 0 || form == 0) {
        static const char* const letters[] = {"E", "e", "D", "d", ""};
        const std::string letter = letters[uniform(rng, 0, 4)];
        // With no letter the sign alone marks the exponent: without it 1.5+3 would read as 1.53.
        const bool plus = letter.empty() || uniform(rng, 0, 1) == 1;
        text += letter;
        text += written < 0 ? "-" : (plus ? "+" : "");
        text += std::string(uniform(rng, 0, 4) == 0 ? 2 : 0, '0');
        text += std::to_string(written < 0 ? -written : written);
    }

    n.text = text;
    n.digits = std::string(static_cast<std::size_t>(leading_zeros + fraction_zeros), '0') + digits;
    // The cap applies to the exponent as written, before the point's shift. Digits 12345 with two
    // before the point and power 3 give 12.345e2, so written is 2 and the exponent 2 - 3 = -1:
    // 12345e-1 is the same 1234.5.
    const long long capped = std::clamp(written, -5201LL, 5201LL);
    n.exponent = capped - (count - integer_digits) - fraction_zeros;
    return n;
}

} // namespace quorlap::test
