/*
 * Runs WRITE statements in sessions on a fake platform and compares the exact bytes, exit status
 * and error report that come out. Most output tests describe a statement as a list of items, which
 * one helper turns into a begin, a call for each item and an end, and another runs a list of
 * statements in one session. Tests that need a failing write, a direct call or a look at the
 * descriptor start the session themselves, with one function to set up the fake and one as the
 * program. A line end comes before the next record, not after its own, so the last one in an
 * expected text is written at shutdown.
 */
#include "console/console_unit.h"
#include "console/line_control.h"
#include "console/statement_descriptor.h"
#include "console/write_statement.h"
#include "tests/support/runtime_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlap::console {
namespace {

using fake::FakePlatform;
using fake::run_session;

// The kind selects the field that counts: characters for a text, number for a value. The other one
// is left empty or zero.
struct Item {
    enum { text, value } kind;
    std::string characters;
    float number;
};

Item text(std::string characters) {
    return {Item::text, std::move(characters), 0};
}
Item value(float number) {
    return {Item::value, {}, number};
}

// Writes one whole statement. An empty list still makes a record, because the begin and the end
// run without an item between them.
void statement(const std::vector<Item>& items) {
    write_begin(default_output_unit);
    for (const Item& item : items) {
        if (item.kind == Item::text) {
            write_character(item.characters.data(), static_cast<int>(item.characters.size()));
        } else {
            write_single(item.number);
        }
    }
    write_end();
}

// Returns all that one session wrote, the shutdown's line end included. It also expects status 0
// and an empty error report, so a test that provokes an error cannot use it.
std::string output_of(const std::vector<std::vector<Item>>& statements,
                      platform::HandleKind output_kind = platform::HandleKind::character_device) {
    auto outcome = run_session([&](FakePlatform& fake) { fake.kinds[1] = output_kind; },
                               [&] {
                                   for (const auto& items : statements) statement(items);
                               });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    return outcome.output;
}

TEST(WriteStatement, LineEndsComeBeforeTheNextRecordAndAtShutdown) {
    EXPECT_EQ(output_of({{text("A")}}), "A\r\n");
    // The empty statement adds a line end but no text: one line end precedes it, one precedes B,
    // and shutdown writes the third.
    EXPECT_EQ(output_of({{text("A")}, {}, {text("B")}}), "A\r\n\r\nB\r\n");
}

TEST(WriteStatement, ComposesLabelValueAndUnit) {
    EXPECT_EQ(output_of({{text("x")}, {text("Base area="), value(78.53982f), text(" cm2")}}),
              "x\r\nBase area=      78.539820 cm2\r\n");
    // A negative value that fills its field joins the label.
    EXPECT_EQ(output_of({{text("Base area="), value(-9999999.0f)}}),
              "Base area=-9999999.000000\r\n");
}

// Only a value directly before widens the field: 2.500000 gets eight blanks after another value,
// but seven once a text stands between them.
TEST(WriteStatement, ValueFieldsAreFifteenColumnsAndSixteenAfterAValue) {
    EXPECT_EQ(output_of({{value(1.0f), value(2.5f)}}), "       1.000000        2.500000\r\n");
    EXPECT_EQ(output_of({{value(1.0f), text(";"), value(2.5f)}}),
              "       1.000000;       2.500000\r\n");
}

TEST(WriteStatement, LongCharacterItemsBreakAtSeventyNineColumns) {
    std::string seventy_one(71, 'a');
    std::string seventy_nine(79, 'b');
    std::string hundred = std::string(79, 'c') + std::string(21, 'd');
    EXPECT_EQ(output_of({{text(seventy_one)}}), seventy_one + "\r\n");
    // A text that exactly fills the 79 columns is followed by two line ends, not one, so a blank
    // line appears before z.
    EXPECT_EQ(output_of({{text(seventy_nine)}, {text("z")}}), seventy_nine + "\r\n\r\nz\r\n");
    EXPECT_EQ(output_of({{text(hundred)}}),
              std::string(79, 'c') + "\r\n" + std::string(21, 'd') + "\r\n");
}

TEST(WriteStatement, AValueThatNoLongerFitsStartsTheNextRecordWithItsSign) {
    // 64 columns of text leave 15: a 15-column field does not fit (W < space left).
    // The new record's first character is carriage control: a field with
    // no blanks of its own gets the record's blank, so its sign survives.
    struct Case {
        int label;
        float value;
        // What must follow the label, including the line break if the value moves to a new record.
        std::string record;
    };
    // After 64 columns, 1.000000 loses one of its seven blanks to carriage control and six remain.
    // 9999999.000000 loses its only blank, while the negative value has none to lose and keeps all
    // 15 characters. After 63 columns 16 are left, 15 is less than 16, and the field stays on the
    // line.
    const Case cases[] = {
        {64, 1.0f, "\r\n      1.000000"},       {64, -9999999.0f, "\r\n-9999999.000000"},
        {64, 9999999.0f, "\r\n9999999.000000"}, {63, 1.0f, "       1.000000"},
        {63, -9999999.0f, "-9999999.000000"},
    };
    for (const Case& c : cases) {
        std::string label(static_cast<std::size_t>(c.label), 'L');
        EXPECT_EQ(output_of({{text(label), value(c.value)}}), label + c.record + "\r\n")
            << c.label << " " << c.value;
    }
}

// A negative length counts as an empty text: the statement goes on, and the next item starts in
// the first column.
TEST(WriteStatement, NegativeLengthWritesNothingForItsItem) {
    auto outcome = run_session([](FakePlatform&) {},
                               [] {
                                   write_begin(default_output_unit);
                                   write_character("ignored", -5);
                                   write_character("kept", 4);
                                   write_end();
                               });
    EXPECT_EQ(outcome.output, "kept\r\n");
}

TEST(WriteStatement, TheStatementWritesItsOwnCopyOfTheText) {
    auto outcome = run_session([](FakePlatform&) {},
                               [] {
                                   char label[] = "before";
                                   write_begin(default_output_unit);
                                   write_character(label, 6);
                                   // Changed between the item's call and the end of the statement,
                                   // so output that still read the caller's buffer would begin
                                   // with X.
                                   label[0] = 'X';
                                   write_end();
                               });
    EXPECT_EQ(outcome.output, "before\r\n");
}

TEST(WriteStatement, MoreItemsThanTheKeptStorageHoldsAreAllWrittenInOrder) {
    // 40 texts of 20 characters: more than the first chunk of copies and
    // the first table of references hold; the next statement reuses them.
    std::vector<Item> items;
    std::string all;
    for (int k = 0; k < 40; ++k) {
        // Neighbouring items have different letters, so a lost or swapped one shows in the output.
        items.push_back(text(std::string(20, static_cast<char>('a' + k % 26))));
        all += items.back().characters;
    }
    std::string expected;
    // The 800 characters make ten full lines and one of 10. As the last line is not full, no blank
    // line comes before the next statement.
    for (std::size_t at = 0; at < all.size(); at += 79) {
        expected += all.substr(at, 79) + "\r\n";
    }
    EXPECT_EQ(output_of({items, {text("z")}, items}), expected + "z\r\n" + expected);
}

TEST(WriteStatement, RedirectedOutputGetsTheSameBytes) {
    std::vector<std::vector<Item>> dialogue = {
        {text("Credits:")}, {}, {text("Base area="), value(78.53982f), text(" cm2")}};
    EXPECT_EQ(output_of(dialogue, platform::HandleKind::disk_file), output_of(dialogue));
}

// A named cause ends the program with status 1 and a report that starts on a new line; the unnamed
// one leaves status 0 and no report.
TEST(WriteStatement, FailedRecordWritesAreReportedByCause) {
    struct Case {
        platform::WriteOutcome outcome;
        int status;
        const char* report;
    };
    const Case cases[] = {
        {platform::WriteOutcome::device_full, 1,
         "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n"},
        {platform::WriteOutcome::access_denied, 1,
         "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked against writing\r\n"},
        // A failure the system does not name passes unreported.
        {platform::WriteOutcome::unreported_failure, 0, ""},
    };
    for (const Case& c : cases) {
        auto outcome = run_session([&](FakePlatform& fake) { fake.output_outcome = c.outcome; },
                                   [] { statement({{text("A")}}); });
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.error, c.report);
    }
}

TEST(WriteStatement, DescriptorHoldsTheItemsInTheirByteLayout) {
    run_session([](FakePlatform&) {},
                [] {
                    // The descriptor is examined while the statement is still open, before the end
                    // call can act on it.
                    write_begin(default_output_unit);
                    write_character("ab", 2);
                    write_single(1.0f);
                    const StatementDescriptor& d = statement_descriptor();
                    // Two header bytes, then the text as 0x28 with a four-byte reference and 0x60
                    // with a four-byte length, then the value as 0x6C and the bits of 1.0f,
                    // 0x3F800000, lowest byte first.
                    const std::vector<int> expected = {0x01, 0x08, 0x28, 0,    0, 0, 0,    0x60, 2,
                                                       0,    0,    0,    0x6C, 0, 0, 0x80, 0x3F};
                    ASSERT_EQ(d.length(), expected.size());
                    for (std::size_t i = 0; i < expected.size(); ++i) {
                        EXPECT_EQ(d.byte_at(i), expected[i]) << "byte " << i;
                    }
                    // The reference stored in the item is an index, here 0, through which the
                    // descriptor finds the characters.
                    EXPECT_EQ(std::string(static_cast<const char*>(d.reference(0)), 2), "ab");
                    write_end();
                });
}

TEST(WriteStatement, DescriptorGrowsByTwentyThousandWhenFewerThanAThousandAreFree) {
    run_session([](FakePlatform&) {},
                [] {
                    write_begin(default_output_unit);
                    const StatementDescriptor& d = statement_descriptor();
                    EXPECT_EQ(d.capacity(), 20000u);
                    // 5 bytes a value: 3800 values leave 998 bytes free.
                    for (int i = 0; i < 3800; ++i) write_single(0.0f);
                    EXPECT_EQ(d.capacity(), 20000u);
                    // The two header bytes and 3800 values take 19002 bytes. The last of those
                    // values still found 1003 bytes free; this one finds 998, and the capacity
                    // grows.
                    write_single(0.0f);
                    EXPECT_EQ(d.capacity(), 40000u);
                });
}

// An unknown control character such as x acts like a blank. The comparison covers the whole
// session, so shutdown must add no line end after a prefix with no text.
TEST(LineControl, EachControlCharacterWritesItsBytes) {
    struct Case {
        char control;
        std::string bytes;
    };
    const Case cases[] = {{'+', "\r"},
                          {'0', "\r\n\r\n"},
                          {'1', std::string("\r\n\f\r \r", 6)},
                          {' ', "\r\n"},
                          {'x', "\r\n"}};
    for (const Case& c : cases) {
        auto outcome = run_session([](FakePlatform&) {},
                                   [&] {
                                       ConsoleUnit& unit = output_unit();
                                       // No statement is begun here, so the test itself turns the
                                       // unit to output before it writes the prefix.
                                       unit.turn_to(Direction::output);
                                       write_control_prefix(unit, c.control);
                                   });
        EXPECT_EQ(outcome.output, c.bytes) << c.control;
    }
}

} // namespace
} // namespace quorlap::console
