// The run-time converts with invalid, divide-by-zero and overflow traps armed,
// so the reader must not raise those flags, whatever the text.
#include "decimal/decimal_reader.h"
#include "random_text.h"
#include "typed_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(FloatingPointExceptions, NoneRaisedByReadingOrNarrowing) {
    std::vector<std::string> texts = {
        "-1e5201",
        "1e-5201",
        "3.4028235e38",
        "0e9999",
        "-0e-9999",
        "1.7976931348623159e308",
        "1.7976931348623157e308",
        "2.4703282292062327e-324",
        "4.9e-324",
        "2.2250738585072011e-308",
        "7.00649232162408535461865e-46",
        "9007199254740993",
        "123456789012345678901234567890e-350",
    };
    for (const auto& n : quorlap::test::typed_numbers) texts.emplace_back(n.text);
    std::mt19937_64 rng(5);
    for (int i = 0; i < 20000; ++i) texts.push_back(quorlap::test::random_number_text(rng).text);

    std::uint64_t checksum = 0; // keeps the results alive without touching them as floats
    std::feclearexcept(FE_ALL_EXCEPT);
    for (const std::string& text : texts) {
        const int length = static_cast<int>(text.size());
        const auto r = quorlap::decimal::read_decimal(text.data(), length);
        const auto s = quorlap::decimal::convert_single(text.data(), length);
        checksum += std::bit_cast<std::uint64_t>(r.value) + std::bit_cast<std::uint32_t>(s.value);
    }
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    EXPECT_EQ(raised, 0);
    EXPECT_NE(checksum, 0u);
}

} // namespace
