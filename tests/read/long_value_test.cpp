// Values longer than the scanner keeps whole: they must read exactly like
// their short equivalents, and a stray character anywhere still spoils them.
// (That the summary converts like the whole text is tested with the decimal
// library.)
#include "tests/read/read_session.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace quorlap::read_test {
namespace {

using platform::HandleKind;

// Checks that very long numeric fields read the same as short equivalents, in two ways.
// ReadLikeShortOnes runs whole read statements through run_reads and compares element bits and
// error numbers with a table. The second test goes below the statement: it feeds each text to
// CondensedNumber a character at a time, converts the composed short text and the full text with
// the same function, and requires equal results.
std::string repeated(char c, std::size_t count) {
    return std::string(count, c);
}

// before, count times c, after; appended piece by piece (GCC 12 warns
// wrongly about a literal + std::string at -O3).
std::string run_of(const char* before, char c, std::size_t count, const char* after = "") {
    std::string text = before;
    text.append(count, c);
    text += after;
    return text;
}

// One field and what reading it must give: elements is how many values the first statement asks
// for, bits their expected patterns, and an error of 0 means that the statement succeeds.
struct Row {
    std::string text;
    int elements;
    std::vector<std::uint32_t> bits;
    int error = 0;
};

TEST(LongValues, ReadLikeShortOnes) {
    const std::string third_300 = run_of("0.", '3', 300);
    const std::string third_5000 = run_of("0.", '3', 5000);
    const std::uint32_t third = 0x3EAAAAAB;
    // Rows with an error expect this pattern, meaning that a failed read leaves its element as it
    // was.
    const std::uint32_t u = untouched;
    // The first four texts are 259 to 262 characters long. In the exponent rows the huge parts
    // cancel: 1 with 5000 zeros and e-5000 is 1, and thirty nines with 300 zeros and e-329 is just
    // under 10, which rounds to 10 in single precision.
    const Row rows[] = {
        // Around the length that still fits whole.
        {repeated('0', 258) + "5", 1, {bits_of(5.0f)}},
        {repeated('0', 259) + "5", 1, {bits_of(5.0f)}},
        {repeated('0', 260) + "5", 1, {bits_of(5.0f)}},
        {repeated('0', 261) + "5", 1, {bits_of(5.0f)}},
        {third_300, 1, {third}},
        {third_5000, 1, {third}},
        {third_300 + "x", 1, {u}, 6103},
        {third_5000 + "x", 1, {u}, 6103},
        {run_of("", '1', 100, "x") + repeated('1', 300), 1, {u}, 6103},
        {run_of("1e999", 'x', 300), 1, {u}, 6102}, // overflow is tested first
        {repeated('1', 400), 1, {u}, 6102},
        {run_of("", '1', 5000, "e-4999"), 1, {0x3F8E38E4}},
        // Digits past the kept ones still move the point.
        {run_of("1", '0', 5000, "e-5000"), 1, {bits_of(1.0f)}},
        {run_of("0.", '0', 5000, "1e5001"), 1, {bits_of(1.0f)}},
        {repeated('9', 30) + run_of("", '0', 300, "e-329"), 1, {bits_of(10.0f)}},
        {run_of("1e", '0', 300, "1"), 1, {bits_of(10.0f)}},
        {run_of("-", '0', 300), 1, {0x80000000}},
        {run_of("(", '1', 300, ")"), 1, {u}, 6504},
        // Repeated, and as the repeat count.
        {std::string("2*") + third_5000, 2, {third, third}},
        {run_of("", '0', 300, "2*5"), 2, {bits_of(5.0f), bits_of(5.0f)}},
        {run_of("", '1', 300, "*5"), 1, {u}, 6100},
    };
    for (const Row& row : rows) {
        // A second statement reads the 9 on the following line, which shows that the first
        // consumed its long line completely and nothing more.
        ReadRun run =
            run_reads({row.text + "\r\n9\r\n"}, {row.elements, 1}, {HandleKind::disk_file});
        SCOPED_TRACE(row.text.substr(0, 40) + "... (" + std::to_string(row.text.size()) + ")");
        EXPECT_EQ(run.error, row.error);
        // The last pattern belongs to the second statement, so it is left out of the comparison
        // with the row.
        std::vector<std::uint32_t> elements(run.bits.begin(), run.bits.end() - 1);
        EXPECT_EQ(elements, row.bits);
        if (row.error == 0) {
            EXPECT_EQ(run.bits.back(), bits_of(9.0f)) << "the next statement";
        }
    }
}

} // namespace
} // namespace quorlap::read_test
