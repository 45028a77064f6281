// The statement frame: begin, items and end, the line end owed to a prompt,
// and the descriptor the statement is recorded in.
#include "console/read_statement.h"
#include "console/statement_descriptor.h"
#include "console/write_statement.h"
#include "tests/read/read_session.h"
#include "tests/support/runtime_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlap::read_test {
namespace {

using namespace console;
using fake::FakePlatform;
using platform::HandleKind;

// Writes one record and leaves its line end pending: the cases below find "Prompt" alone in the
// output until a read or a later record ends the line.
void show(const char* text) {
    write_begin(default_output_unit);
    write_character(text, static_cast<int>(std::char_traits<char>::length(text)));
    write_end();
}

TEST(ReadStatement, ThePromptsLineEndComesBeforeTheReadOnASharedConsole) {
    struct Case {
        HandleKind input, output;
        std::string after_read;
    };
    // The final output is the same in all three cases; only the moment at which the line end
    // appears differs, and after_read catches that.
    const Case cases[] = {
        {HandleKind::character_device, HandleKind::character_device, "Prompt\r\n"},
        // With a unit of its own the read owes nothing; the next record
        // brings the line end.
        {HandleKind::character_device, HandleKind::disk_file, "Prompt"},
        {HandleKind::pipe, HandleKind::character_device, "Prompt"},
    };
    for (const Case& c : cases) {
        std::string after_read;
        float value = 0;
        auto outcome = fake::run_session(
            [&](FakePlatform& fake) {
                fake.kinds[0] = c.input;
                fake.kinds[1] = c.output;
                fake.input = {"5\r\n"};
            },
            [&] {
                show("Prompt");
                read_begin(default_input_unit);
                read_single(&value);
                read_end();
                // Must be taken between read_end and the next write. After show("Next") the line
                // end is there whichever statement wrote it.
                after_read = fake::fake().output;
                show("Next");
            });
        EXPECT_EQ(after_read, c.after_read);
        EXPECT_EQ(outcome.output, "Prompt\r\nNext\r\n");
        EXPECT_EQ(value, 5.0f);
    }
}

TEST(ReadStatement, AStatementWithoutItemsConsumesOneLine) {
    // The statement with no items takes the line "1", so the single element gets 2. It adds no
    // entry to bits, which therefore holds one value, but it does cost a read: two in all.
    ReadRun typed = run_reads({"1\r\n", "2\r\n"}, {0, 1});
    EXPECT_EQ(typed.bits, std::vector{bits_of(2.0f)});
    EXPECT_EQ(typed.reads, 2);

    // Both lines arrive in one chunk here, so the empty statement has to pass over all of "1 1" up
    // to its line end. Stopping after one value would store 1 instead of 2.
    ReadRun redirected = run_reads({"1 1\r\n2\r\n"}, {0, 1}, {HandleKind::disk_file});
    EXPECT_EQ(redirected.bits, std::vector{bits_of(2.0f)});

    // It still ends the prompt's line first.
    auto outcome = fake::run_session([](FakePlatform& fake) { fake.input = {"\r\n"}; },
                                     [] {
                                         show("Prompt");
                                         read_begin(default_input_unit);
                                         read_end();
                                         show("Next");
                                     });
    // One line end after "Prompt" shows that a read without items settles the prompt just as one
    // with items does, and that the next write does not add a second.
    EXPECT_EQ(outcome.output, "Prompt\r\nNext\r\n");
    EXPECT_EQ(outcome.status, 0);
}

TEST(ReadStatement, ItemsAreRecordedWithPauseMarks) {
    fake::run_session([](FakePlatform& fake) { fake.input = {"1 2\r\n"}; },
                      [] {
                          float first = 0, second = 0;
                          // Held by reference, so each check below sees the descriptor as the
                          // latest call left it.
                          const StatementDescriptor& d = statement_descriptor();
                          read_begin(default_input_unit);
                          read_single(&first);
                          const std::vector<int> started = {0x01, 0x08, 0x2C, 0, 0, 0, 0, 0x01};
                          // The length is checked first, which keeps byte_at within the recorded
                          // bytes. A failed ASSERT leaves only this lambda, not the whole test.
                          ASSERT_EQ(d.length(), started.size());
                          for (std::size_t i = 0; i < started.size(); ++i) {
                              EXPECT_EQ(d.byte_at(i), started[i]) << "byte " << i;
                          }
                          EXPECT_EQ(d.reference(0), &first);
                          EXPECT_EQ(first, 1.0f);

                          read_single(&second);
                          // The length falls from eight to six: the second item replaces the
                          // recorded bytes instead of adding to them. The references do go on
                          // counting, so the second item is found at index 1.
                          const std::vector<int> resumed = {0x2C, 1, 0, 0, 0, 0x01};
                          ASSERT_EQ(d.length(), resumed.size());
                          for (std::size_t i = 0; i < resumed.size(); ++i) {
                              EXPECT_EQ(d.byte_at(i), resumed[i]) << "byte " << i;
                          }
                          EXPECT_EQ(d.reference(1), &second);
                          EXPECT_EQ(second, 2.0f);

                          read_end();
                          // The end of the statement leaves a single zero byte, and the next begin
                          // starts afresh with two bytes, with nothing carried over from the items
                          // before.
                          EXPECT_EQ(d.length(), 1u);
                          EXPECT_EQ(d.byte_at(0), 0x00);

                          read_begin(default_input_unit);
                          EXPECT_EQ(d.length(), 2u);
                      });
}

TEST(ReadStatement, UnitCodesOutsideTheRangeAreRefusedBeforeTheStatement) {
    auto refused = fake::run_session([](FakePlatform&) {}, [] { read_begin(40000); });
    EXPECT_EQ(refused.status, 1);
    // The heading ends at the number. Errors raised inside a statement carry its name as well, as
    // in "F6501: READ(CON)", so this text also shows that the statement had not begun.
    EXPECT_EQ(refused.error, "\r\nrun-time error F6314\r\n- illegal unit number\r\n");

    // No read_end follows, and the session still has to finish with status 0 and no report.
    auto accepted = fake::run_session([](FakePlatform&) {}, [] { read_begin(-32767); });
    EXPECT_EQ(accepted.status, 0);
    EXPECT_EQ(accepted.error, "");
}

} // namespace
} // namespace quorlap::read_test
