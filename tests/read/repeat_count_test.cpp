/*
 * Feeds integer texts to RepeatCountReader one character at a time and checks the value or error
 * number it ends with, in plain decimal and in base#digits form.
 */
#include "console/repeat_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quorlap::console {
namespace {

struct Case {
    std::string text;
    std::int32_t value; // when error is 0
    int error;
};

TEST(RepeatCount, DecimalAndBaseForms) {
    // A row such as 36#zZ gives 35 * 36 + 35 = 1295, so both letter cases count as the same digit.
    const Case cases[] = {
        {"3", 3, 0},
        {"+7", 7, 0},
        {"-12", -12, 0},
        {"", 0, 0},
        {"+", 0, 0},
        {"0003", 3, 0},
        {"2147483647", 2147483647, 0},
        {"2147483648", 0, 6100},
        {"99999999999", 0, 6100},
        {"5\x1a"
         "junk",
         5, 0}, // Ctrl-Z ends the number
        {"12a", 0, 6101},
        {"2.5", 0, 6101},
        {"1-", 0, 6101},
        {"16#A", 10, 0},
        {"16#ff", 255, 0},
        {"#10", 16, 0}, // no base: sixteen
        {"0#10", 16, 0},
        {"2#101", 5, 0},
        {"36#zZ", 35 * 36 + 35, 0},
        {"-#10", -16, 0},
        {"16#", 0, 0},
        {"16#7fffffff", 2147483647, 0},
        {"16#80000000", 0, 6100},
        {"10#2147483648", 0, 6100},
        // Other bases may step past the largest value: two's complement.
        {"3#12112122212110202102", -2147483647 - 1, 0},
        {"1#1", 0, 6303},
        {"37#1", 0, 6303},
        {"16#A#1", 0, 6302},
        {"8#9", 0, 6101},
        {"16#g", 0, 6101},
        // The first fault wins.
        {"99999999999a", 0, 6100},
        {"a99999999999", 0, 6101},
        {"37#1#", 0, 6303},
    };
    for (const Case& c : cases) {
        RepeatCountReader reader;
        // The reader is never told that the text is over, so its answers must hold after whatever
        // came last. The empty text adds nothing and still expects value 0 without an error.
        for (char ch : c.text) reader.add(ch);
        // No error is mapped to 0 here, so one column serves both outcomes.
        EXPECT_EQ(reader.error() ? static_cast<int>(*reader.error()) : 0, c.error) << c.text;
        if (c.error == 0) {
            EXPECT_EQ(reader.value(), c.value) << c.text;
        }
    }
}

} // namespace
} // namespace quorlap::console
