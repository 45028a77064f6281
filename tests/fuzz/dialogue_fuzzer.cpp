// Arbitrary bytes as standard input read from a file, through the whole
// dialogue: the five read statements and the pause's line see them. Besides
// the sanitizers, what every run must end in is checked.
#include "calculator/quorlap.h"
#include "tests/support/runtime_session.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quorlap::fake::FakePlatform;
using quorlap::fake::RunOutcome;

constexpr std::string_view crlf = "\r\n";
constexpr std::string_view pause_prompt =
    "Pause - Please enter a blank line (to continue) or a DOS command.\r\n";

// Returns at once when the condition holds; otherwise it prints the status and the run's standard
// error and aborts, which the fuzzer takes as a crash and so keeps the input.
void require(bool holds, const char* what, const RunOutcome& outcome) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s (status %d)\nstderr: ", what, outcome.status);
    for (char c : outcome.error) {
        // Where char is signed, a byte such as 0xE9 is negative: it fails the first comparison and
        // is escaped, and the mask keeps the sign extension out, so it prints as \xe9 rather than
        // \xffffffe9.
        std::fprintf(stderr, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02x", c & 0xFF);
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// "\r\nrun-time error F6nnn: READ(CON)\r\n- message\r\n", or WRITE(CON) for
// the pause's end of input: the only reports redirected input can cause.
bool is_input_report(std::string_view report) {
    // The 6 belongs to the fixed head, so for F6501 the three digits left to check are 501.
    constexpr std::string_view head = "\r\nrun-time error F6";
    if (!report.starts_with(head)) return false;
    report.remove_prefix(head.size());
    if (report.size() < 3 || !is_digit(report[0]) || !is_digit(report[1]) || !is_digit(report[2]))
        return false;
    // A view into the caller's text: remove_prefix moves only the start of report, so number stays
    // valid below.
    std::string_view number = report.substr(0, 3);
    report.remove_prefix(3);
    constexpr std::string_view read_kind = ": READ(CON)\r\n- ";
    constexpr std::string_view write_kind = ": WRITE(CON)\r\n- ";
    if (report.starts_with(read_kind)) {
        report.remove_prefix(read_kind.size());
    } else if (report.starts_with(write_kind) && number == "501") {
        report.remove_prefix(write_kind.size());
    } else {
        return false;
    }
    if (!report.ends_with(crlf)) return false;
    report.remove_suffix(crlf.size());
    // The message must be one line that is not empty; a second report after the first would bring
    // a CR or LF into it and fail here.
    return !report.empty() && report.find_first_of("\r\n") == std::string_view::npos;
}

// Checks what holds for a command whatever the input was; the input itself is used only to look
// for a NUL.
void check_commands(const std::string& input, const std::vector<std::string>& commands,
                    const RunOutcome& outcome) {
    require(commands.size() <= 1, "the pause runs one command at most", outcome);
    // The command goes out as a C string, so a NUL in the line cuts it short.
    bool has_nul = input.find('\0') != std::string::npos;
    for (const std::string& command : commands) {
        require(command.size() <= 128, "a command of 128 characters at most", outcome);
        // The search covers the whole input, so a NUL in an earlier line also skips the two checks
        // below; the upper limit still applies.
        if (has_nul) continue;
        require(command.size() >= 2, "a command of 2 characters at least", outcome);
        require(command.back() != ' ' && command.back() != '\t', "a trimmed command", outcome);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built from pointer and length, since the bytes may hold NULs and have no terminator.
    std::string input(reinterpret_cast<const char*>(data), size);
    RunOutcome outcome = quorlap::fake::run_session(
        [&](FakePlatform& fake) {
            fake.kinds[0] = quorlap::platform::HandleKind::disk_file;
            // Empty input queues nothing, so the first read meets the end of input and not an
            // empty piece.
            if (!input.empty()) fake.input.push_back(input);
        },
        [] { quorlap::calculator::quorlap(); });

    require(outcome.status == 0 || outcome.status == 1, "exit status 0 or 1", outcome);
    require(outcome.output.starts_with("Credits:\r\n"), "the banner comes first", outcome);
    require(outcome.output.ends_with(crlf), "shutdown ends the last line", outcome);
    if (outcome.status == 0) {
        require(outcome.error.empty(), "a complete run reports nothing", outcome);
        // The prompt has its own CR LF and leaves the line open, so shutdown adds a second one:
        // the output must end in the prompt and an empty line.
        require(outcome.output.ends_with(std::string(pause_prompt) + std::string(crlf)),
                "a complete run ends at the pause", outcome);
        check_commands(input, quorlap::fake::fake().commands, outcome);
    } else {
        require(is_input_report(outcome.error), "one well-formed input report", outcome);
        require(quorlap::fake::fake().commands.empty(), "no command after a report", outcome);
    }

    // The same file, read ahead, gives the same run.
    const std::vector<std::string> commands = quorlap::fake::fake().commands;
    // The second run is looked at through the same fake(), which is why the first run's commands
    // were copied beforehand.
    RunOutcome ahead = quorlap::fake::run_session(
        [&](FakePlatform& fake) {
            fake.kinds[0] = quorlap::platform::HandleKind::disk_file;
            fake.reads_ahead = true;
            if (!input.empty()) fake.input.push_back(input);
        },
        [] { quorlap::calculator::quorlap(); });
    require(ahead.status == outcome.status && ahead.output == outcome.output &&
                ahead.error == outcome.error && quorlap::fake::fake().commands == commands,
            "read ahead, the same run", ahead);
    // Input still held ahead when output is written or the command starts would be out of a
    // child's reach, so the count must be zero.
    require(quorlap::fake::fake().held_across == 0,
            "nothing read ahead is held at a write or the command", ahead);
    return 0;
}
