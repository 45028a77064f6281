/*
 * Runs the pause inside sessions on a fake platform, with input queued as the pieces that reads
 * return, and checks the output, the status, the error text and the commands recorded instead of
 * run. A console line is taken by a read of its own, past the unit's record buffer, while a
 * redirected line comes through that buffer, so the two have different limits and line ends and
 * are tested apart. Several tests also look at what is left for the next reader, which must start
 * right after the pause's line. What the unit still holds is examined inside the session, after
 * the pause returns.
 */
#include "console/console_unit.h"
#include "console/pause.h"
#include "console/record_reader.h"
#include "console/write_statement.h"
#include "runtime/run_time_error.h"
#include "tests/support/runtime_session.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace quorlap::console {
namespace {

using fake::FakePlatform;
using fake::run_session;
using platform::HandleKind;
using Commands = std::vector<std::string>;

const std::string prompt = "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";

// Writes text as a write statement that leaves its line open, so that a pause after it has a line
// to end.
void show(const std::string& text) {
    write_begin(default_output_unit);
    write_character(text.data(), static_cast<int>(text.size()));
    write_end();
}

// Runs the pause on the given input and returns the texts it ran.
Commands commands_for(HandleKind input_kind, std::vector<std::string> input) {
    Commands commands;
    auto outcome = run_session(
        [&](FakePlatform& fake) {
            fake.kinds[0] = input_kind;
            // Each string is one piece of input: at a console one typed line, and an empty list is
            // the end of input.
            fake.input.assign(input.begin(), input.end());
        },
        [&] {
            pause(0, nullptr);
            commands = fake::fake().commands;
        });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    return commands;
}

TEST(Pause, EndsTheOpenLineWritesThePromptAndLeavesTheLineOpen) {
    // Console, and the separate output unit of redirected output or input.
    for (HandleKind output_kind : {HandleKind::character_device, HandleKind::disk_file}) {
        // With both ends at the console the units are one; any redirection gives output a unit of
        // its own, and the open line must be noticed in both arrangements.
        for (HandleKind input_kind : {HandleKind::character_device, HandleKind::pipe}) {
            auto outcome = run_session(
                [&](FakePlatform& fake) {
                    fake.kinds[0] = input_kind;
                    fake.kinds[1] = output_kind;
                    fake.input = {"\r\n"};
                },
                [] {
                    show("Total weight=");
                    pause(0, nullptr);
                });
            EXPECT_EQ(outcome.status, 0);
            // The last CR LF is shutdown's: the pause did not clear line_open.
            EXPECT_EQ(outcome.output, "Total weight=\r\n" + prompt + "\r\n");
            EXPECT_EQ(outcome.error, "");
        }
    }
}

// Nothing was written before the pause, so the output starts with the prompt, and shutdown adds no
// CR LF either: the pause leaves the open-line state as it found it, set or not.
TEST(Pause, NoLineEndIsOwedWhenNoLineIsOpen) {
    auto outcome =
        run_session([](FakePlatform& fake) { fake.input = {"\r\n"}; }, [] { pause(0, nullptr); });
    EXPECT_EQ(outcome.output, prompt);
}

// The length decides, not the terminator: 5 takes "Hello" out of the longer text, and the CR LF is
// added to it.
TEST(Pause, AGivenMessageReplacesThePrompt) {
    auto outcome = run_session([](FakePlatform& fake) { fake.input = {"\r\n"}; },
                               [] { pause(5, "Hello, and more"); });
    EXPECT_EQ(outcome.output, "Hello\r\n");
}

// The device is full for the prompt, yet the pause goes on to read its line and run the command,
// with status 0.
TEST(Pause, AFailedPromptWriteIsNotReported) {
    auto outcome = run_session(
        [](FakePlatform& fake) {
            fake.output_outcome = platform::WriteOutcome::device_full;
            fake.input = {"dir\r\n"};
        },
        [] { pause(0, nullptr); });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(fake::fake().commands, Commands{"dir"});
}

// A command needs two characters once the line end is off: "x" runs nothing and " x" runs with its
// blank. Trailing blanks and tabs are trimmed, leading ones kept. The last two bytes go unseen, so
// "abcd" runs "ab".
TEST(Pause, ConsoleLineIsOneReadWithoutItsLastTwoBytes) {
    struct Case {
        std::vector<std::string> input;
        Commands run;
    };
    const std::vector<Case> cases = {
        {{"dir\r\n"}, {"dir"}},
        {{"\r\n"}, {}},
        {{"x\r\n"}, {}},
        {{" x\r\n"}, {" x"}},
        {{"dir \t \t\r\n"}, {"dir"}},
        {{"\t dir\r\n"}, {"\t dir"}},
        {{"\x1a\r\n"}, {}}, // Ctrl-Z: one character, and no end of input here
        {{"ab"}, {}},       // the last two bytes are taken for the line end
        {{"abcd"}, {"ab"}},
        {{"\n"}, {}},
        {{}, {}},                          // end of input
        {{"dir\r\n", "ver\r\n"}, {"dir"}}, // exactly one line
    };
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, so the end-of-input case gets a label of its
        // own.
        SCOPED_TRACE(c.input.empty() ? std::string("<end of input>") : c.input.front());
        EXPECT_EQ(commands_for(HandleKind::character_device, c.input), c.run);
    }
}

// A line of text or blanks past what fits, and a NUL, at a console and from
// a file. Whatever the line, the one after it is left for the next reader.
struct LongLineCase {
    std::string line; // without its line end
    std::string run;  // empty: nothing run
};

std::string repeated(std::size_t count, char c) {
    return std::string(count, c);
}

// The read has room for 128 bytes with the CR LF, which leaves 126 for text. A longer line is read
// on to its end: if only blanks and tabs follow, the text before them runs, otherwise nothing
// does, since a command cut short could do something else than the one typed. A NUL anywhere also
// stops it.
TEST(Pause, AConsoleLineLongerThanItsRoomRunsNothingUnlessOnlyBlanksGoOn) {
    const std::vector<LongLineCase> cases = {
        {repeated(126, 'a'), repeated(126, 'a')},
        {repeated(127, 'a'), ""},
        {repeated(200, 'a'), ""},
        {"echo " + repeated(121, 'a') + "; rm -rf data/old-logs", ""},
        {repeated(126, 'a') + " ", repeated(126, 'a')}, // the read ends inside the CR LF
        {repeated(126, 'a') + " \t", repeated(126, 'a')},
        {repeated(126, 'a') + repeated(400, ' '), repeated(126, 'a')},
        {"dir" + repeated(300, '\t'), "dir"},
        {"dir" + repeated(300, ' ') + "x", ""},
        {"dir" + repeated(130, ' ') + "\r", ""}, // a CR is no blank
        {"x" + std::string(1, '\0') + " rm -rf y", ""},
        {std::string(1, '\0') + "ab", ""},
        {"ab" + std::string(1, '\0'), ""},
        {repeated(126, 'a') + std::string(1, '\0'), ""},
    };
    for (const LongLineCase& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40) + "... " + std::to_string(c.line.size()));
        Commands run;
        std::deque<std::string> left;
        auto outcome = run_session(
            [&](FakePlatform& fake) {
                fake.input = {c.line + "\r\n", "next\r\n"};
            },
            [&] {
                pause(0, nullptr);
                run = fake::fake().commands;
                // Taken before the session ends: the long line must be used up whole, or its tail
                // would be read as the next line.
                left = fake::fake().input;
            });
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(run, c.run.empty() ? Commands{} : Commands{c.run});
        EXPECT_EQ(left, std::deque<std::string>{"next\r\n"});
    }
}

// The 200 characters have no line end, so reading on for the rest meets the end of input or a
// failure. The line is then dropped without a report, and the first 126 characters are not run.
TEST(Pause, AConsoleLineThatEndsWhileItsRestIsReadRunsNothing) {
    for (bool fails : {false, true}) {
        auto outcome = run_session(
            [&](FakePlatform& fake) {
                fake.input = {repeated(200, 'a')};
                fake.read_fails = fails;
            },
            [] { pause(0, nullptr); });
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.error, "");
        EXPECT_TRUE(fake::fake().commands.empty());
    }
}

// At a console a failed read counts as a blank line; from redirected input the same failure is
// reported and ends the program with status 1.
TEST(Pause, AFailedConsoleReadRunsNothingAndReportsNothing) {
    auto outcome =
        run_session([](FakePlatform& fake) { fake.read_fails = true; }, [] { pause(0, nullptr); });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    EXPECT_TRUE(fake::fake().commands.empty());
}

// The marker and the two zero positions would change if the console line went through the unit's
// buffer.
TEST(Pause, ConsoleReadLeavesTheRecordBufferAlone) {
    auto outcome = run_session([](FakePlatform& fake) { fake.input = {"dir\r\n"}; },
                               [] {
                                   ConsoleUnit& unit = *console_units.console;
                                   unit.record[0] = 'Q';
                                   unit.pos = 0;
                                   unit.last = 0;
                                   pause(0, nullptr);
                                   EXPECT_EQ(unit.record[0], 'Q');
                                   EXPECT_EQ(unit.pos, 0);
                                   EXPECT_EQ(unit.last, 0);
                               });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(fake::fake().commands, Commands{"dir"});
}

// What the pause ran from redirected input, and the character that the next
// reader of the unit would get.
struct RedirectedOutcome {
    Commands run;
    int next;
};

// Runs the pause on a file and then takes one character from the same unit, which shows exactly
// where the pause stopped reading.
RedirectedOutcome redirected(const std::string& input) {
    // -1 matches no expected character, so a session that ends before next_char is called cannot
    // pass.
    RedirectedOutcome result{{}, -1};
    auto outcome = run_session(
        [&](FakePlatform& fake) {
            fake.kinds[0] = HandleKind::disk_file;
            fake.input = {input};
        },
        [&] {
            pause(0, nullptr);
            result.run = fake::fake().commands;
            result.next = next_char(input_unit());
        });
    EXPECT_EQ(outcome.error, "");
    return result;
}

// A LF ends the line alone, while a CR takes one more byte with it: "dir\rXZ" loses the X and
// leaves Z, but "dir\n\nZ" leaves the second LF as an empty line for the next reader. In the last
// case 127 characters and 2 blanks exceed 128, yet the trimmed text runs.
TEST(Pause, RedirectedLineEndsAtCrOrLf) {
    struct Case {
        std::string input;
        std::string run; // empty: nothing run
        char next;
    };
    const std::vector<Case> cases = {
        {"dir\r\nZ", "dir", 'Z'},
        {"dir\nZ", "dir", 'Z'},
        {"dir\rXZ", "dir", 'Z'}, // the byte after a CR is dropped, whatever it is
        {"dir\n\nZ", "dir", '\n'},
        {"\r\nZ", "", 'Z'},
        {"x\nZ", "", 'Z'},
        {" x\nZ", " x", 'Z'},
        {"dir \t\t \nZ", "dir", 'Z'},
        {"\t dir\nZ", "\t dir", 'Z'},
        {std::string(127, 'b') + "  \nZ", std::string(127, 'b'), 'Z'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        RedirectedOutcome got = redirected(c.input);
        EXPECT_EQ(got.run, c.run.empty() ? Commands{} : Commands{c.run});
        // next_char gives an int, so the expected char is made unsigned first; a negative char
        // would otherwise not compare equal.
        EXPECT_EQ(got.next, static_cast<unsigned char>(c.next));
    }
}

// The line end takes no room here, so 128 characters fit where a console line has 126; 129 run
// nothing.
TEST(Pause, ARedirectedLineLongerThanItsRoomRunsNothingUnlessOnlyBlanksGoOn) {
    const std::vector<LongLineCase> cases = {
        {repeated(128, 'b'), repeated(128, 'b')},
        {repeated(129, 'b'), ""},
        {repeated(200, 'b'), ""},
        {"echo " + repeated(123, 'b') + "; rm -rf data/old-logs", ""},
        {repeated(128, 'b') + " \t \t", repeated(128, 'b')},
        {"dir" + repeated(600, ' '), "dir"},
        {"dir" + repeated(600, ' ') + "x", ""},
        {"x" + std::string(1, '\0') + " rm -rf y", ""},
        {std::string(1, '\0') + "ab", ""},
        {repeated(128, 'b') + std::string(1, '\0'), ""},
    };
    // The line end must be found and passed over in all three forms even when the line is too long
    // to run, so Z comes next each time.
    for (const char* end : {"\n", "\r\n", "\rX"}) {
        for (const LongLineCase& c : cases) {
            SCOPED_TRACE(c.line.substr(0, 40) + "... " + std::to_string(c.line.size()));
            RedirectedOutcome got = redirected(c.line + end + "Z");
            EXPECT_EQ(got.run, c.run.empty() ? Commands{} : Commands{c.run});
            EXPECT_EQ(got.next, 'Z');
        }
    }
}

TEST(Pause, RedirectedLineComesAfterWhatIsAlreadyBuffered) {
    auto outcome = run_session(
        [](FakePlatform& fake) {
            fake.kinds[0] = HandleKind::pipe;
            fake.input = {"5\nls -l\n"};
        },
        [] {
            // As a read statement leaves it: its line taken, the rest buffered.
            ConsoleUnit& unit = input_unit();
            EXPECT_EQ(next_char(unit), '5');
            // Drops what is left of the first line, here only its LF, so the pause starts at "ls
            // -l".
            end_record(unit);
            pause(0, nullptr);
        });
    EXPECT_EQ(outcome.status, 0);
    // One read brought both lines; a second would mean that the pause had passed over the buffer.
    EXPECT_EQ(fake::fake().reads, 1);
    EXPECT_EQ(fake::fake().commands, Commands{"ls -l"});
}

// The end of input after at least one character ends the line; only with nothing read before it is
// it an error, as the next test shows.
TEST(Pause, RedirectedFinalLineWithoutLineEndIsRun) {
    EXPECT_EQ(commands_for(HandleKind::pipe, {"dir"}), Commands{"dir"});
}

// The report names the kind of the last statement, READ or WRITE, though it is the pause that
// reads. End of input gives F6501 and a failed read F6500, both with status 1.
TEST(Pause, RedirectedEndOrFailureOfInputIsReportedWithTheLastStatementKind) {
    struct Case {
        runtime::StatementKind kind;
        bool read_fails;
        std::string report;
    };
    const std::vector<Case> cases = {
        {runtime::StatementKind::WRITE, false,
         "\r\nrun-time error F6501: WRITE(CON)\r\n- end of file encountered\r\n"},
        {runtime::StatementKind::READ, false,
         "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n"},
        {runtime::StatementKind::WRITE, true,
         "\r\nrun-time error F6500: WRITE(CON)\r\n- file not open for reading or file locked\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        auto outcome = run_session(
            [&](FakePlatform& fake) {
                fake.kinds[0] = HandleKind::disk_file;
                fake.read_fails = c.read_fails;
            },
            [&] {
                show("Total weight=");
                // Set after show, so that nothing its write statement does can replace the kind
                // under test.
                runtime::current_statement_kind = c.kind;
                // The pause itself must make the console unit current.
                runtime::current_unit_name = "OTHER";
                pause(0, nullptr);
            });
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.error, c.report);
        // The prompt is out before the read fails, and shutdown still ends the open line, hence
        // the last CR LF.
        EXPECT_EQ(outcome.output, "Total weight=\r\n" + prompt + "\r\n");
        EXPECT_TRUE(fake::fake().commands.empty());
    }
}

} // namespace
} // namespace quorlap::console
