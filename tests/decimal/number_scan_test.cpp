// What the scan of a number's text reports: the spans of its digits, its
// sign and capped exponent, what it takes, and the digits' value.
#include "decimal/number_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using quorlap::decimal::Blanks;
using quorlap::decimal::NumberText;
using quorlap::decimal::scan_number;

struct ScanCase {
    std::string text;
    bool negative;
    int integer_at, integer_count; // offset into text, digits
    int fraction_at, fraction_count;
    int exponent;
    int taken;
    std::uint64_t value; // when there are at most 19 digits
};

void expect_scan(const ScanCase& c, const NumberText& n) {
    const char* text = c.text.data();
    EXPECT_EQ(n.negative, c.negative);
    EXPECT_EQ(n.integer_count, c.integer_count);
    EXPECT_EQ(n.fraction_count, c.fraction_count);
    if (c.integer_count != 0) {
        EXPECT_EQ(n.integer - text, c.integer_at);
    }
    if (c.fraction_count != 0) {
        EXPECT_EQ(n.fraction - text, c.fraction_at);
    }
    EXPECT_EQ(n.exponent, c.exponent);
    EXPECT_EQ(n.taken, c.taken);
    if (n.fits()) {
        EXPECT_EQ(n.value, c.value);
    }
}

TEST(NumberScan, ReportsTheSpansSignExponentAndValue) {
    const ScanCase cases[] = {
        {"5", false, 0, 1, 0, 0, 0, 1, 5},
        {"-12.5e+3", true, 1, 2, 4, 1, 3, 8, 125},
        {"+.25D-2x", false, 0, 0, 2, 2, -2, 7, 25},
        {"7.", false, 0, 1, 0, 0, 0, 2, 7},
        {"1.5-3", false, 0, 1, 2, 1, -3, 5, 15},
        {"  \t3", false, 3, 1, 0, 0, 0, 4, 3},
        // The letter or sign of an exponent without digits is left unread,
        // and so is a period with no digit on either side.
        {"5e", false, 0, 1, 0, 0, 0, 1, 5},
        {"5e+x", false, 0, 1, 0, 0, 0, 1, 5},
        {"5ee3", false, 0, 1, 0, 0, 0, 1, 5},
        {"1e5.5", false, 0, 1, 0, 0, 5, 3, 1},
        {".e3", false, 0, 0, 0, 0, 0, 0, 0},
        {" -", true, 0, 0, 0, 0, 0, 1, 0},
        {"", false, 0, 0, 0, 0, 0, 0, 0},
        // Exponents from the cap on read as the cap.
        {"1e5200", false, 0, 1, 0, 0, 5200, 6, 1},
        {"1e5201", false, 0, 1, 0, 0, 5201, 6, 1},
        {"1e-99999999999999999999", false, 0, 1, 0, 0, -5201, 23, 1},
        {"1e0000000000000000000000005", false, 0, 1, 0, 0, 5, 27, 1},
        // Runs of eight digits and more, cut by the period or not.
        {"1234567890123456789", false, 0, 19, 0, 0, 0, 19, 1234567890123456789},
        {"12345678.9", false, 0, 8, 9, 1, 0, 10, 123456789},
        {"1.234567890", false, 0, 1, 2, 9, 0, 11, 1234567890},
        {"123456789.0123456789", false, 0, 9, 10, 10, 0, 20, 1234567890123456789},
        {"00000000000000000000001", false, 0, 23, 0, 0, 0, 23, 0},
        {"98765432109876543210,5", false, 0, 20, 0, 0, 0, 20, 0},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE('"' + c.text + '"');
        const int length = static_cast<int>(c.text.size());
        expect_scan(c, scan_number(c.text.data(), length));
        // Without leading blanks the bare scan reads the same.
        if (c.text.empty() || (c.text[0] != ' ' && c.text[0] != '\t'))
            expect_scan(c, scan_number<Blanks::refused>(c.text.data(), length));
    }
}

TEST(NumberScan, BareScanTakesNothingAfterALeadingBlank) {
    for (const std::string text : {" 5", "\t-1.5", "\r\n2e3"}) {
        const NumberText n =
            scan_number<Blanks::refused>(text.data(), static_cast<int>(text.size()));
        EXPECT_TRUE(n.no_digits()) << text;
        EXPECT_EQ(n.taken, 0) << text;
    }
}

} // namespace
