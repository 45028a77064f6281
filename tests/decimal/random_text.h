// Random number texts in every form the reader accepts, with the value each
// one stands for under the reader's rules.
#pragma once

#include <random>
#include <string>

namespace quorlap::test {

struct NumberText {
    std::string text;
    bool negative;
    std::string digits; // the mantissa's digits, leading zeros included
    long long exponent; // value = digits * 10^exponent, exponent cap applied
};

// 1 to 40 mantissa digits; the leading digit's power of ten mostly within the
// binary64 range and around its ends, sometimes anywhere up to +-5300.
NumberText random_number_text(std::mt19937_64& rng);

} // namespace quorlap::test
