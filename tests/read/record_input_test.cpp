// How records come from standard input: one read each unless a pipe stops
// inside a line, line ends, end of input, overlong console lines and Ctrl-Z.
#include "tests/read/read_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlap::read_test {
namespace {

using platform::HandleKind;

const Console from_file = {HandleKind::disk_file, HandleKind::disk_file};
const Console from_pipe = {HandleKind::pipe, HandleKind::character_device};

TEST(RedirectedInput, OneReadCanServeSeveralStatements) {
    for (Console console : {from_file, from_pipe}) {
        for (std::string input : {"5\r\n3\r\n", "5\n3\n"}) {
            ReadRun run = run_reads({input}, {1, 1}, console);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.bits, (std::vector{bits_of(5.0f), bits_of(3.0f)}));
            EXPECT_EQ(run.reads, 1);
        }
    }
}

TEST(RedirectedInput, TheStatementEndSkipsALongLineAcrossReads) {
    // 300 characters end inside the third record; 260 fill the second with
    // its CR LF, so that the line end is the last byte of a full record.
    for (Console console : {from_file, from_pipe}) {
        for (std::size_t length : {300u, 260u}) {
            std::string line = "5 " + std::string(length, 'x') + "\r\n";
            ReadRun run = run_reads({line + "7\r\n"}, {1, 1}, console);
            EXPECT_EQ(run.status, 0) << length;
            EXPECT_EQ(run.bits, (std::vector{bits_of(5.0f), bits_of(7.0f)})) << length;
            EXPECT_EQ(run.reads, 3) << length; // 132 + 132 + the rest
        }
    }
}

TEST(RedirectedInput, TheFinalLineNeedsNoLineEnd) {
    // The statement after it meets the end.
    ReadRun last = run_reads({"5"}, {1, 1}, from_file);
    EXPECT_EQ(last.bits, (std::vector{bits_of(5.0f), untouched}));
    EXPECT_EQ(last.error, 6501);
    EXPECT_EQ(last.heading, "run-time error F6501: READ(CON)");
}

TEST(RedirectedInput, ALineThatArrivesInPiecesIsOneRecord) {
    // Each chunk is what one read of the pipe delivers.
    struct Case {
        std::vector<std::string> chunks;
        std::vector<std::uint32_t> bits;
        int error;
    };
    const Case cases[] = {
        {{"12", "34\r\n", "5\n"}, {bits_of(1234.0f), bits_of(5.0f)}, 0},
        {{"1", "2", "3", "\n7\n"}, {bits_of(123.0f), bits_of(7.0f)}, 0},
        {{"5\n1", "0"}, {bits_of(5.0f), bits_of(10.0f)}, 0}, // the end closes the record
        // Ctrl-Z is looked for in the assembled record.
        {{"5\x1a", "\r\n"}, {untouched, untouched}, 6501},
        {{"\x1a\r", "\n"}, {untouched, untouched}, 6501},
    };
    for (const Case& c : cases) {
        ReadRun run = run_reads(c.chunks, {1, 1}, from_pipe);
        EXPECT_EQ(run.error, c.error) << c.chunks[0];
        EXPECT_EQ(run.bits, c.bits) << c.chunks[0];
    }
}

TEST(RedirectedInput, AReadThatFailsInsideARecordIsReported) {
    Console failing = from_pipe;
    failing.read_fails = true;
    ReadRun run = run_reads({"12"}, {1}, failing);
    EXPECT_EQ(run.heading, "run-time error F6500: READ(CON)");
    EXPECT_EQ(run.bits, (std::vector{untouched}));
}

TEST(RedirectedInput, EndOfInputAndFailedReads) {
    EXPECT_EQ(run_reads({}, {1}, from_file).error, 6501);
    EXPECT_EQ(run_reads({"\r\n", "\n"}, {1}, from_file).error, 6501); // only empty lines
    EXPECT_EQ(run_reads({"5\r\n", ""}, {1, 1}, from_pipe).error, 6501);
    Console failing = from_file;
    failing.read_fails = true;
    ReadRun failed = run_reads({}, {1}, failing);
    EXPECT_EQ(failed.heading, "run-time error F6500: READ(CON)");
}

TEST(RedirectedInput, CtrlZThreeBytesBeforeTheEndOfAReadEndsTheInput) {
    struct Case {
        std::string input;
        std::vector<std::uint32_t> bits;
        int error;
    };
    const Case cases[] = {
        {"5\x1a\r\n", {untouched}, 6501},
        // The whole read counts as end of input, lines before it included.
        {"1\r\n2\x1a\r\n", {untouched}, 6501},
        // Anywhere else it is an ordinary character.
        {"\x1a\r\n5\r\n", {untouched}, 6103},
        {"5\r\n\x1a", {bits_of(5.0f)}, 0},
    };
    for (const Case& c : cases) {
        ReadRun run = run_reads({c.input}, {1}, from_file);
        EXPECT_EQ(run.error, c.error) << c.input;
        EXPECT_EQ(run.bits, c.bits) << c.input;
    }
}

// A chunk here is what the platform holds read ahead; passing whole records
// of it in bulk must leave what reading them one by one leaves.
TEST(ReadAhead, SkippingInBulkLeavesWhatRecordByRecordReadsLeave) {
    auto line_with = [](std::size_t length, std::vector<std::size_t> marks) {
        std::string line(length, ' ');
        line.front() = '5';
        line.back() = '\n';
        for (std::size_t at : marks) line[at] = '\x1a';
        return line;
    };
    const std::string line = line_with(1000, {});
    struct Case {
        const char* what;
        std::vector<std::string> chunks;
        // The bulk path has whole records to pass: the read-ahead starts at
        // the line's second record.
        bool passes_records;
    };
    const Case cases[] = {
        {"a long line", {line + "7\n"}, true},
        {"Ctrl-Z three from the end of the third read",
         {line_with(1000, {2 * 132 + 129}) + "7\n"},
         false},
        {"Ctrl-Z elsewhere", {line_with(1000, {132 + 128, 132 + 130, 3 * 132}) + "7\n"}, true},
        {"LF that ends a record", {line_with(4 * 132, {}) + "7\n"}, true},
        {"LF that starts a record", {line_with(4 * 132 + 1, {}) + "7\n"}, true},
        {"LF in the first record", {"5  \n7\n"}, false},
        {"blocks that split records", {line.substr(0, 500), line.substr(500) + "7\n"}, true},
        // The record goes on into the next block, as it does from a pipe.
        {"a block that ends within the line", {line.substr(0, 300), " 8\n7\n"}, false},
        {"a block of whole records", {line.substr(0, 3 * 132), line.substr(3 * 132) + "7\n"}, true},
        {"the end of input within the line", {line.substr(0, 700)}, true},
        {"the value after it", {line + "7\n8\n"}, true},
    };
    for (const Case& c : cases) {
        Console direct = from_file;
        Console ahead = from_file;
        ahead.reads_ahead = true;
        ReadRun want = run_reads(c.chunks, {1, 1}, direct);
        ReadRun got = run_reads(c.chunks, {1, 1}, ahead);
        EXPECT_EQ(got.status, want.status) << c.what;
        EXPECT_EQ(got.heading, want.heading) << c.what;
        EXPECT_EQ(got.bits, want.bits) << c.what;
        EXPECT_EQ(got.unread, want.unread) << c.what;
        if (c.passes_records) {
            EXPECT_LT(got.reads, want.reads) << c.what;
        } else {
            EXPECT_EQ(got.reads, want.reads) << c.what;
        }
    }
}

TEST(InteractiveInput, ALineMayHoldAtMost130Characters) {
    std::string longest = std::string(129, '0') + "5";
    ReadRun fits = run_reads({longest + "\r\n"}, {1});
    EXPECT_EQ(fits.status, 0);
    EXPECT_EQ(fits.bits[0], bits_of(5.0f));

    ReadRun overflows = run_reads({"0" + longest + "\r\n"}, {1});
    EXPECT_EQ(overflows.error, 6407);
    EXPECT_EQ(overflows.heading, "run-time error F6407: READ(CON)");
    EXPECT_EQ(overflows.bits[0], untouched);

    // Redirected, the same line is just read on.
    ReadRun redirected = run_reads({"0" + longest + "\r\n"}, {1}, from_file);
    EXPECT_EQ(redirected.status, 0);
    EXPECT_EQ(redirected.bits[0], bits_of(5.0f));
}

TEST(InteractiveInput, CtrlZAtTheEndOfALineIsEndOfInput) {
    struct Case {
        std::vector<std::string> lines;
        int error;
    };
    const Case cases[] = {
        {{"\x1a\r\n"}, 6501},
        {{"5\x1a\r\n"}, 6501}, // the 5 is lost
        {{"\r\n", "\x1a\r\n"}, 6501},
        {{"\x1a"
          "5\r\n"},
         6103},
    };
    for (const Case& c : cases) {
        ReadRun run = run_reads(c.lines, {1});
        EXPECT_EQ(run.error, c.error);
        EXPECT_EQ(run.bits[0], untouched);
    }
}

TEST(InteractiveInput, EveryStatementConsumesWholeLines) {
    // Text after the value is dropped with its line.
    ReadRun run = run_reads({"5 6 7\r\n", "8\r\n"}, {1, 1});
    EXPECT_EQ(run.bits, (std::vector{bits_of(5.0f), bits_of(8.0f)}));
    EXPECT_EQ(run.reads, 2);
}

} // namespace
} // namespace quorlap::read_test
