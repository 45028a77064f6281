/*
 * Works out expected results with plain limb and string arithmetic. A binary value is expanded to
 * all its decimal digits through base 10^9 limbs, while a digit string is first cut to 24 digits
 * and then left to the library to round to a double.
 */
#include "decimal_reference.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace quorlap::test {

namespace {

// Little-endian base 10^9.
using Decimal = std::vector<std::uint32_t>;

// Each limb stays below 10^9, so limb * m plus the carry fits in 64 bits. The last carry can
// itself reach 10^9, as with 5^13, and then needs two new limbs.
void multiply(Decimal& x, std::uint32_t m) {
    std::uint64_t carry = 0;
    for (auto& limb : x) {
        carry += std::uint64_t{limb} * m;
        limb = static_cast<std::uint32_t>(carry % 1000000000u);
        carry /= 1000000000u;
    }
    while (carry != 0) {
        x.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
        carry /= 1000000000u;
    }
}

std::string to_string(const Decimal& x) {
    std::string s = std::to_string(x.back());
    // Lower limbs are padded to nine digits: {5, 1} reads as 1000000005.
    for (std::size_t i = x.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(x[i]);
        s += std::string(9 - part.size(), '0') + part;
    }
    return s;
}

} // namespace

DecimalText exact_decimal(std::uint64_t m, int e) {
    if (m == 0) return {"0", 0};
    Decimal x{static_cast<std::uint32_t>(m % 1000000000u),
              static_cast<std::uint32_t>((m / 1000000000u) % 1000000000u),
              static_cast<std::uint32_t>(m / 1000000000000000000u)};
    while (x.size() > 1 && x.back() == 0) x.pop_back();
    long long exponent = 0;
    // m * 2^e = m * 5^-e * 10^e for negative e.
    int twos = e > 0 ? e : 0, fives = e < 0 ? -e : 0;
    for (; twos >= 29; twos -= 29) multiply(x, 1u << 29);
    multiply(x, 1u << twos);
    for (; fives >= 13; fives -= 13) multiply(x, 1220703125u); // 5^13
    for (; fives > 0; --fives) multiply(x, 5);
    if (e < 0) exponent = e;
    std::string digits = to_string(x);
    // Each zero dropped moves into the exponent: m = 5, e = 1 gives 10, then 1 with exponent 1.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    return {digits, exponent};
}

std::string canonical(const std::string& digits, long long exponent) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    std::string kept = digits.substr(first, 24);
    const std::size_t rest = digits.size() - first - kept.size();
    exponent += static_cast<long long>(rest);
    // On 24 nines the carry runs out at the front and leaves 1 followed by 24 zeros, 25 digits
    // that still hold the right value.
    if (rest != 0 && digits[first + 24] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    return cat(kept, "e", std::to_string(exponent));
}

std::uint64_t expected_bits(const std::string& digits, long long exponent) {
    const std::string text = canonical(digits, exponent);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value unchanged here, so an overflow would otherwise return the bits of
    // zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow or a result of zero: strtod tells which.
        return bits_of(std::strtod(text.c_str(), nullptr));
    }
    return bits_of(value);
}

std::uint64_t bits_of(double d) {
    return std::bit_cast<std::uint64_t>(d);
}
double from_bits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

} // namespace quorlap::test
