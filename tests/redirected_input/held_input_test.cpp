// The console's side of the read-ahead: only a line that has outrun its
// record is read ahead, and nothing is held once a statement or the
// pause's line is over. The fake counts a file's chunks as the block.
#include "console/pause.h"
#include "console/read_statement.h"
#include "tests/support/runtime_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlap::console {
namespace {

using fake::FakePlatform;
using platform::HandleKind;

struct InputRun {
    int status;
    bool held_after_a_statement = false;
    int reads_ahead_made;
    int reads;
    std::vector<std::string> commands;
    std::string unread;
};

// statements read statements of one value each, then the pause when asked.
InputRun run_on(const std::string& file, int statements, bool then_pause, bool reads_ahead) {
    InputRun run{};
    auto outcome = fake::run_session(
        [&](FakePlatform& fake) {
            fake.kinds[0] = HandleKind::disk_file;
            fake.reads_ahead = reads_ahead;
            fake.input.push_back(file);
        },
        [&] {
            float value = 0;
            for (int i = 0; i < statements; ++i) {
                read_begin(default_input_unit);
                read_single(&value);
                read_end();
                run.held_after_a_statement |= fake::fake().holds_read_ahead;
            }
            if (then_pause) pause(0, nullptr);
        });
    run.status = outcome.status;
    run.reads_ahead_made = fake::fake().reads_ahead_made;
    run.reads = fake::fake().reads;
    run.commands = fake::fake().commands;
    for (const std::string& chunk : fake::fake().input) run.unread += chunk;
    return run;
}

TEST(HeldInput, OnlyALineThatOutrunsItsRecordIsReadAhead) {
    struct Case {
        const char* what;
        std::string file;
        int statements;
        bool read_ahead;
    };
    const std::string blanks(1000, ' ');
    const Case cases[] = {
        {"a dialogue of short lines", "5\n10\n10\n20\n30\n", 5, false},
        {"empty lines that fill records", std::string(400, '\n') + "5\n", 1, false},
        {"a line of exactly one record", std::string(131, ' ') + "\n5\n", 1, false},
        {"a line that fills one record from mid-record", "5\n" + std::string(200, ' ') + "\n7\n", 2,
         false},
        {"blanks after the value", "5" + blanks + "\n7\n", 2, true},
        {"blanks before the value", blanks + "5\n7\n", 2, true},
        {"a long line that ends the input", "5" + blanks, 1, true},
    };
    for (const Case& c : cases) {
        InputRun run = run_on(c.file, c.statements, false, true);
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.reads_ahead_made > 0, c.read_ahead) << c.what;
        EXPECT_FALSE(run.held_after_a_statement) << c.what;
    }
}

TEST(HeldInput, ThePausesLongLineIsSkippedInBulkAndGivenBack) {
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> run; // too long to run, or blanks past the room
    };
    const std::string text(200, 'a');
    const std::string fits(128, 'a');
    const std::string rest = std::string(300, 'r') + "\n"; // more than the last record holds
    const Case cases[] = {
        {"ended by LF", text + std::string(5000, ' ') + "\n" + rest, {}},
        {"ended by CR far on", text + std::string(5000, 'b') + "\r\n" + rest, {}},
        // The line starts at offset 2 and its CR ends the second record; the
        // byte after it comes from a record read ahead that holds no LF.
        {"ended by CR at a record's end",
         text + std::string(2 * 132 - 1 - 2 - 200, 'b') + "\rx" + rest,
         {}},
        {"blanks alone past the room", fits + std::string(5000, ' ') + "\n" + rest, {fits}},
        {"blanks and tabs past the room, ended by CR",
         fits + std::string(5000, ' ') + "\t\r\n" + rest,
         {fits}},
        // The text starts the record after a whole one of blanks, then in
        // the middle of one.
        {"text at a record's start deep in blanks",
         fits + std::string(5 * 132 - 2 - 128, ' ') + "x" + std::string(300, ' ') + "\n" + rest,
         {}},
        {"text deep in blanks",
         fits + std::string(5000, ' ') + "x" + std::string(300, ' ') + "\n" + rest,
         {}},
    };
    for (const Case& c : cases) {
        InputRun direct = run_on("5\n" + c.line, 1, true, false);
        InputRun ahead = run_on("5\n" + c.line, 1, true, true);
        EXPECT_EQ(fake::fake().held_across, 0) << c.what;
        EXPECT_EQ(ahead.commands, c.run) << c.what;
        EXPECT_EQ(ahead.commands, direct.commands) << c.what;
        EXPECT_EQ(ahead.unread, direct.unread) << c.what;
        EXPECT_FALSE(direct.unread.empty()) << c.what;
        EXPECT_GT(ahead.reads_ahead_made, 0) << c.what;
    }
    // Records passed in bulk are not read one by one, blanks past the room
    // as much as the rest of a line too long.
    for (const Case& c : {cases[0], cases[3]}) {
        InputRun direct = run_on("5\n" + c.line, 1, true, false);
        InputRun ahead = run_on("5\n" + c.line, 1, true, true);
        EXPECT_LT(ahead.reads, direct.reads) << c.what;
    }
}

} // namespace
} // namespace quorlap::console
