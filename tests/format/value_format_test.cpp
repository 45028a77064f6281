#include "decimal/value_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using quorlap::decimal::decimal_digits;
using quorlap::decimal::DecimalDigits;
using quorlap::decimal::format_single;
using quorlap::decimal::format_single_max;

// Bit patterns, not floats, are passed around: a 32-bit x86 build moves a
// float through the x87 stack, which quiets a signalling NaN.
DecimalDigits digits_from(std::uint32_t bits) {
    return decimal_digits(std::bit_cast<float>(bits));
}

std::string formatted(std::uint32_t bits) {
    char text[format_single_max + 8];
    std::memset(text, '#', sizeof text);
    const int length = format_single(std::bit_cast<float>(bits), text);
    EXPECT_GE(length, 8);
    EXPECT_LE(length, format_single_max);
    // Nothing past the returned length may be touched.
    for (std::size_t i = static_cast<std::size_t>(length); i < sizeof text; ++i)
        EXPECT_EQ(text[i], '#') << "byte " << i << " written past the text";
    return std::string(text, static_cast<std::size_t>(length));
}

std::string digits_of(const DecimalDigits& d) {
    return std::string(d.digits, static_cast<std::size_t>(d.length));
}

struct FormatCase {
    std::uint32_t bits;
    const char* what;
    const char* text;
    int blanks; // before the text in a 15-column field
};

void expect_formats(const FormatCase& c) {
    const std::string text = formatted(c.bits);
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(15 - static_cast<int>(text.size()), c.blanks) << c.what;
}

// Values from 1 up to 9999999 take the fixed form: the point moves with the
// exponent, and the field's width with it.
TEST(FormatSingle, FixedFormPointAndWidthFollowTheExponent) {
    const FormatCase cases[] = {
        {0x3F800000u, "1.0", "1.000000", 7},
        {0x40200000u, "2.5", "2.500000", 7},
        {0xC0600000u, "-3.5", "-3.500000", 6},
        {0x429D1463u, "78.53982", "78.539820", 6},
        {0x42F6E979u, "123.456", "123.456000", 5},
        {0x4640E6B6u, "12345.678", "12345.680000", 3},
        {0x4996B438u, "1234567.0", "1234567.000000", 1},
        {0x4B18967Fu, "9999999.0", "9999999.000000", 1},
        {0xCB18967Fu, "-9999999.0", "-9999999.000000", 0},
    };
    for (const FormatCase& c : cases) expect_formats(c);
}

// Zero, values below 1 and from 1e7 up take the exponent form, with a signed
// two-digit exponent, down to the subnormals.
TEST(FormatSingle, ExponentFormOutsideTheFixedRange) {
    const FormatCase cases[] = {
        {0x00000000u, "0.0", "0.000000E+00", 3},
        {0x80000000u, "-0.0", "0.000000E+00", 3},
        {0x4B189680u, "1.0E7", "1.000000E+07", 3},
        {0x3F7FFFFFu, "largest below 1", "9.999999E-01", 3},
        {0x3F000000u, "0.5", "5.000000E-01", 3},
        {0xBF000000u, "-0.5", "-5.000000E-01", 2},
        {0x3DCCCCCDu, "0.1", "1.000000E-01", 3},
        {0x7F7FFFFFu, "largest finite", "3.402823E+38", 3},
        {0x7F7FFFFFu | 0x80000000u, "most negative finite", "-3.402823E+38", 2},
        {0x7E967699u, "1.0E38", "1.000000E+38", 3},
        {0x000116C2u, "1.0E-40, subnormal", "9.999946E-41", 3},
        {0x00000001u, "smallest subnormal", "1.401298E-45", 3},
    };
    for (const FormatCase& c : cases) expect_formats(c);
}

// Rounding at the 8th digit: half up on an exact tie, and a carry that runs
// through the nines into a new leading digit (and so a new exponent or form).
TEST(FormatSingle, RoundingCarriesThroughNinesIntoANewDigit) {
    const FormatCase cases[] = {
        {0x3727C5ACu, "1.0E-5, carry into a new leading digit", "1.000000E-05", 3},
        {0x3F810000u, "1.0078125, tie at the 8th digit", "1.007813", 7},
        // 1.99999988...: the 8th digit carries through the nines.
        {0x3FFFFFFFu, "1.9999999", "2.000000", 7},
        {0x3F7FFFFEu, "0.99999988", "9.999999E-01", 3},
        {0x47C34FFFu, "99999.9921875", "99999.990000", 3},
    };
    for (const FormatCase& c : cases) expect_formats(c);
}

// Infinities and NaNs: the marker that the sign and the quiet bit select,
// padded with periods.
TEST(FormatSingle, InfinityAndNaNMarkersFollowSignAndQuietBit) {
    const FormatCase cases[] = {
        {0x7F800000u, "+infinity", "1#INF........", 2},
        {0xFF800000u, "-infinity", "1#INF........", 2},
        {0xFFC00000u, "default NaN", "1#IND........", 2},
        {0x7FC00000u, "positive quiet NaN", "1#QNAN.......", 2},
        {0xFFC00001u, "negative quiet NaN with payload", "1#QNAN.......", 2},
        {0x7F800001u, "signalling NaN", "1#SNAN.......", 2},
        {0xFFBFFFFFu, "negative signalling NaN", "1#SNAN.......", 2},
    };
    for (const FormatCase& c : cases) expect_formats(c);
}

struct DigitsCase {
    std::uint32_t bits;
    const char* what;
    char sign;
    int exponent;
    const char* digits;
};

// The 17 digits are the exact value's, rounded half up at the 18th.
TEST(DecimalDigits, EighteenthDigitRoundsTheSeventeenthHalfUp) {
    const DigitsCase cases[] = {
        {0x00000000u, "zero", ' ', 0, "0"},
        {0x80000000u, "negative zero has no sign", ' ', 0, "0"},
        {0x3F800000u, "1.0", ' ', 1, "1"},
        {0xC0600000u, "-3.5", '-', 1, "35"},
        // 0.1 = 0.100000001490116119384765625: 18th digit 1, cut.
        {0x3DCCCCCDu, "0.1", ' ', 0, "10000000149011612"},
        // 1e-5 = 9.99999974737875163555145263671875e-6: 18th digit 6 rounds
        // up the 17th.
        {0x3727C5ACu, "1e-5", ' ', -5, "99999997473787516"},
        // 0.3 = 0.300000011920928955078125: 18th digit 5 rounds up.
        {0x3E99999Au, "0.3", ' ', 0, "30000001192092896"},
        // 2^-24 = 5.9604644775390625e-8: 17 digits exactly, nothing to round.
        {0x33800000u, "2^-24", ' ', -7, "59604644775390625"},
        // 2^-25 = 2.98023223876953125e-8: 18 digits ending in 5, carry into 3.
        {0x33000000u, "2^-25", ' ', -7, "29802322387695313"},
        // 1 - 2^-24 = 0.999999940395355224609375.
        {0x3F7FFFFFu, "largest below 1", ' ', 0, "99999994039535522"},
        // 3.4028234663852885981170418348451692544e38.
        {0x7F7FFFFFu, "largest finite", ' ', 39, "34028234663852886"},
        {0xFF7FFFFFu, "most negative finite", '-', 39, "34028234663852886"},
        // 2^104 = 20282409603651670423947251286016: 17th digit 0 is dropped.
        {0x73800000u, "2^104", ' ', 32, "2028240960365167"},
        // 1e-10 = 1.00000001335143196e-10: the carry leaves a trailing zero.
        {0x2EDBE6FFu, "1e-10", ' ', -9, "1000000013351432"},
        // 1.40129846432481707092372958328991613128e-45.
        {0x00000001u, "smallest subnormal", ' ', -44, "14012984643248171"},
        // 2^-127 = 5.877471754111437539843682686111228389e-39, subnormal.
        {0x00400000u, "2^-127", ' ', -38, "58774717541114375"},
        // Largest subnormal 1.1754942106924410754870294448492873e-38.
        {0x007FFFFFu, "largest subnormal", ' ', -37, "11754942106924411"},
        {0x00800000u, "smallest normal", ' ', -37, "11754943508222875"},
    };
    for (const DigitsCase& c : cases) {
        const DecimalDigits d = digits_from(c.bits);
        EXPECT_TRUE(d.valid) << c.what;
        EXPECT_EQ(d.sign, c.sign) << c.what;
        EXPECT_EQ(d.exponent, c.exponent) << c.what;
        EXPECT_EQ(digits_of(d), c.digits) << c.what;
    }
}

// The binary32 values nearest the powers of ten: the exponent follows the
// exact value, whether it lies just below or just above the power.
TEST(DecimalDigits, ExponentFollowsTheExactValueNearPowersOfTen) {
    struct Power {
        std::uint32_t bits;
        int exponent;
        const char* digits;
    };
    const Power cases[] = {
        {0x3F800000u, 1, "1"},                   // 1
        {0x41200000u, 2, "1"},                   // 10
        {0x4B189680u, 8, "1"},                   // 1e7
        {0x5A0E1BCAu, 17, "10000000272564224"},  // 1e16, 17 digits exactly
        {0x5BB1A2BCu, 17, "99999998430674944"},  // 1e17
        {0x5D5E0B6Bu, 18, "99999998430674944"},  // 1e18: 999999984306749440
        {0x3DCCCCCDu, 0, "10000000149011612"},   // 0.1
        {0x3C23D70Au, -2, "99999997764825821"},  // 0.01
        {0x0DA24260u, -29, "10000000031710769"}, // 1e-30
        {0x7E967699u, 38, "99999996802856925"},  // 1e38
    };
    for (const Power& c : cases) {
        const DecimalDigits d = digits_from(c.bits);
        EXPECT_EQ(d.exponent, c.exponent) << std::hex << c.bits;
        EXPECT_EQ(digits_of(d), c.digits) << std::hex << c.bits;
    }
}

TEST(DecimalDigits, InfinityAndNaNGiveMarkersNotDigits) {
    struct Marker {
        std::uint32_t bits;
        char sign;
        const char* text;
    };
    const Marker cases[] = {
        {0x7F800000u, ' ', "1#INF"},  {0xFF800000u, '-', "1#INF"},  {0xFFC00000u, '-', "1#IND"},
        {0x7FC00000u, ' ', "1#QNAN"}, {0xFFE00000u, '-', "1#QNAN"}, {0x7F800001u, ' ', "1#SNAN"},
        {0xFFA00000u, '-', "1#SNAN"},
    };
    for (const Marker& c : cases) {
        const DecimalDigits d = digits_from(c.bits);
        EXPECT_FALSE(d.valid) << c.text;
        EXPECT_EQ(d.exponent, 1) << c.text;
        EXPECT_EQ(d.sign, c.sign) << c.text;
        EXPECT_EQ(digits_of(d), c.text);
    }
}

// Where the processor has no traps, results are checked through the raised
// flags when they are stored: a flag that formatting raised would be reported
// at the next result. So formatting must raise none of the three, for any
// pattern (NaNs and infinities included).
TEST(FormatSingle, RaisesNoTrappingFlag) {
    std::vector<std::uint32_t> patterns = {0x00000001u, 0x007FFFFFu, 0x00800000u, 0x7F7FFFFFu,
                                           0x7F800000u, 0x7F800001u, 0x7FC00000u, 0xFFFFFFFFu};
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x10001u) {
        patterns.push_back(static_cast<std::uint32_t>(bits));
    }
    for (std::uint32_t bits : patterns) {
        std::feclearexcept(FE_ALL_EXCEPT);
        char text[format_single_max];
        format_single(std::bit_cast<float>(bits), text);
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0)
            << std::hex << bits;
    }
}

} // namespace
