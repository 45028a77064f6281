// One value typed on an interactive console for one single-precision
// element, then "9" on the next line for a second statement: the second
// statement shows that the first consumed exactly its own lines.
#include "tests/decimal/typed_numbers.h"
#include "tests/read/read_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlap::read_test {
namespace {

struct Expect {
    std::uint32_t bits; // when error is 0
    int error;
};

Expect value(float v) {
    return {bits_of(v), 0};
}
Expect pattern(std::uint32_t bits) {
    return {bits, 0};
}
Expect error(int number) {
    return {untouched, number};
}
const Expect unchanged = {untouched, 0};

struct Row {
    std::vector<std::string> lines;
    Expect expect;
};

std::string shown(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "[" + line + "]";
    return text;
}

// A typed number's line: its value, or the error of its conversion's outcome.
Expect converted(const test::TypedNumber& n) {
    switch (n.outcome) {
    case decimal::SingleOutcome::stored:
        return pattern(n.bits);
    case decimal::SingleOutcome::beyond_binary64:
        return error(6102);
    case decimal::SingleOutcome::text_left_over:
        return error(6103);
    case decimal::SingleOutcome::beyond_binary32:
        return error(6104);
    }
    return {};
}

TEST(TypedValues, EachLineGivesItsValueOrError) {
    std::vector<Row> rows = {
        {{"5"}, value(5.0f)},
        {{"  5.0  "}, value(5.0f)},
        {{"5,"}, value(5.0f)},
        {{"\t-5\t"}, value(-5.0f)},
        {{"5'"}, error(6103)}, // a quote mark inside a value is an ordinary character
        {{"'5'"}, error(6504)},
        {{"(1,2)"}, error(6504)},
        {{"''"}, unchanged},
        {{"\"\""}, unchanged},
        {{","}, unchanged},
        {{"/"}, unchanged},
        {{"1,5"}, value(1.0f)},
        {{"1 2"}, value(1.0f)},
        {{"5 /"}, value(5.0f)},
        {{"3*2"}, value(2.0f)},
        {{"16#A*2"}, value(2.0f)},
        {{"2#101*7"}, value(7.0f)},
        {{"3* 5"}, unchanged},
        // The line end after "r*" ends the null values and the statement:
        // the next line stays for the next statement.
        {{"3*"}, unchanged},
        {{"*5"}, error(6502)},
        {{"0*5"}, error(6502)},
        {{"-1*5"}, error(6502)},
        {{"-2147483648*5"}, error(6502)},
        {{"2*3*4"}, error(6503)},
        {{"a*5"}, error(6101)},
        {{"2.5*3"}, error(6101)},
        {{"99999999999*1"}, error(6100)},
        {{"", "7"}, value(7.0f)},
        {{"   ", "", "7"}, value(7.0f)},
        // A quoted value goes on in the next record with that record's
        // first character.
        {{"'", "'"}, unchanged},
        {{"'", "5'"}, error(6504)},
    };
    for (const auto& n : test::typed_numbers) rows.push_back({{n.text}, converted(n)});
    for (const Row& row : rows) {
        std::vector<std::string> chunks;
        for (const std::string& line : row.lines) chunks.push_back(line + "\r\n");
        chunks.push_back("9\r\n");
        ReadRun run = run_reads(chunks, {1, 1});
        SCOPED_TRACE(shown(row.lines));
        EXPECT_EQ(run.error, row.expect.error);
        EXPECT_EQ(run.bits[0], row.expect.bits) << std::hex << run.bits[0];
        if (row.expect.error != 0) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.heading,
                      "run-time error F" + std::to_string(row.expect.error) + ": READ(CON)");
        } else {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.bits[1], bits_of(9.0f)) << "the next statement's line";
        }
    }
}

struct ListRow {
    std::vector<std::string> lines;
    int elements;
    std::vector<std::uint32_t> bits;
    int error = 0;
};

TEST(TypedValues, SeveralElementsShareTheList) {
    const std::uint32_t u = untouched;
    const ListRow rows[] = {
        {{"3*2.5"}, 3, {bits_of(2.5f), bits_of(2.5f), bits_of(2.5f)}},
        {{"3*,"}, 3, {u, u, u}},
        {{"2*5/"}, 4, {bits_of(5.0f), bits_of(5.0f), u, u}},
        {{"5/ 6"}, 2, {bits_of(5.0f), u}},
        {{"1 ,2"}, 2, {bits_of(1.0f), bits_of(2.0f)}},
        {{"1,,2"}, 3, {bits_of(1.0f), u, bits_of(2.0f)}},
        {{",5"}, 2, {u, bits_of(5.0f)}},
        {{"'' ,5"}, 2, {u, bits_of(5.0f)}},
        // A record end ends a plain value; the list goes on in the next record.
        {{"1", "2"}, 2, {bits_of(1.0f), bits_of(2.0f)}},
        {{"1", ",2"}, 2, {bits_of(1.0f), bits_of(2.0f)}},
        {{"3*", "4"}, 4, {u, u, u, bits_of(4.0f)}},
        // What the statement does not take of its line is dropped, a
        // repetition still in force included.
        {{"1 2 3"}, 2, {bits_of(1.0f), bits_of(2.0f)}},
        {{"3*2"}, 2, {bits_of(2.0f), bits_of(2.0f)}},
        // A failure in a later element: the earlier ones are stored.
        {{"1 x"}, 2, {bits_of(1.0f), u}, 6103},
    };
    for (const ListRow& row : rows) {
        std::vector<std::string> chunks;
        for (const std::string& line : row.lines) chunks.push_back(line + "\r\n");
        chunks.push_back("9\r\n");
        ReadRun run = run_reads(chunks, {row.elements, 1});
        SCOPED_TRACE(shown(row.lines));
        EXPECT_EQ(run.error, row.error);
        std::vector<std::uint32_t> elements(run.bits.begin(), run.bits.end() - 1);
        EXPECT_EQ(elements, row.bits);
        if (row.error == 0) {
            EXPECT_EQ(run.bits.back(), bits_of(9.0f)) << "the next statement";
        }
    }
}

TEST(TypedValues, TheCharacterAfterAClosingQuoteIsTheTerminatorAsItStands) {
    // A NUL ends the value like any other character. Only a blank joins a
    // following comma into one separator; a tab or a record end after the
    // closing mark is no blank.
    const std::uint32_t u = untouched;
    const ListRow rows[] = {
        {{std::string("''\0"
                      "5",
                      4)},
         2,
         {u, bits_of(5.0f)}},
        {{"''\t,5"}, 3, {u, u, bits_of(5.0f)}},
        {{"''", ",5"}, 3, {u, u, bits_of(5.0f)}},
        {{"'' ,5"}, 2, {u, bits_of(5.0f)}},
        {{"''/5"}, 2, {u, u}},
    };
    for (const ListRow& row : rows) {
        SCOPED_TRACE(shown(row.lines));
        std::vector<std::string> lines;
        std::string all;
        for (const std::string& line : row.lines) lines.push_back(line + "\r\n");
        lines.push_back("9\r\n");
        for (const std::string& line : lines) all += line;
        std::vector<std::uint32_t> expected = row.bits;
        expected.push_back(bits_of(9.0f));
        // Typed line by line at the console, and redirected in one read.
        const Console piped = {platform::HandleKind::pipe, platform::HandleKind::pipe};
        for (ReadRun run :
             {run_reads(lines, {row.elements, 1}), run_reads({all}, {row.elements, 1}, piped)}) {
            EXPECT_EQ(run.error, 0);
            EXPECT_EQ(run.bits, expected);
        }
    }
}

} // namespace
} // namespace quorlap::read_test
