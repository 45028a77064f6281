/*
 * Checks how a run ends in an error: the report's bytes, the exit status and what reaches standard
 * output. The layout and size limit of a report are tested on compose_report alone, with no
 * session. The paths that end the run go through run_session, whose second argument runs the
 * failing code and whose result holds the status and the captured streams. Ordinary and
 * floating-point errors end with status 1, fatal startup errors with 255 and a heading of their
 * own.
 */
#include "console/write_statement.h"
#include "runtime/error_catalogue.h"
#include "runtime/error_number.h"
#include "runtime/exit.h"
#include "runtime/fp_traps.h"
#include "runtime/run_time_error.h"
#include "tests/support/runtime_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorlap::runtime {
namespace {

using fake::FakePlatform;
using fake::run_session;

// The letter before the number is M for MATH and F for the other kinds. READ and WRITE show the
// unit in parentheses, MATH stands without one, and NONE drops the colon and the statement name,
// which is why the last two pass a null unit.
TEST(ErrorReport, HeadingDependsOnTheStatementKind) {
    struct Case {
        RunTimeError error;
        const char* bytes;
    };
    const Case cases[] = {
        {{6501, StatementKind::READ, "CON", "end of file encountered"},
         "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n"},
        {{6422, StatementKind::WRITE, "CON", "no space left on device"},
         "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n"},
        {{6104, StatementKind::MATH, nullptr, "floating-point error: overflow"},
         "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
        {{6700, StatementKind::NONE, nullptr, "heap space limit exceeded"},
         "\r\nrun-time error F6700\r\n- heap space limit exceeded\r\n"},
    };
    for (const Case& c : cases) {
        char out[report_size_max];
        int length = compose_report(c.error, out);
        // The string is built from the returned length, so the comparison covers the closing CR LF
        // and does not rely on a terminating NUL.
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), c.bytes);
    }
}

// Whatever texts it is given, the report stays within its buffer (the
// sanitizers see any byte beyond it) and still ends its message line.
TEST(ErrorReport, LongTextsAreCutToTheReportsSize) {
    // Both strings are named locals so that the c_str() pointers in the cases stay valid through
    // the loop. They must also stay longer than the limits they test: the unit longer than
    // unit_text_max, the message longer than the room any heading leaves.
    const std::string unit(300, 'U');
    const std::string message(500, 'm');
    const std::string cut_unit(unit_text_max, 'U');
    const std::string read_heading = "\r\nrun-time error F6501: READ(" + cut_unit + ")\r\n- ";
    // The widest heading takes the longest int, -2147483648 with its sign, and WRITE, which is one
    // character longer than READ. It leaves the message the least room of the cases here.
    const std::string widest_heading =
        "\r\nrun-time error F-2147483648: WRITE(" + cut_unit + ")\r\n- ";
    // Builds the expected report when the message is cut: the heading, as many m as fit, and CR
    // LF, which the 2 keeps room for. The MATH heading is 32 bytes long, so its message is cut to
    // report_size_max - 34 characters and the whole report is exactly report_size_max bytes.
    auto filling = [](const std::string& heading) {
        return heading + std::string(report_size_max - heading.size() - 2, 'm') + "\r\n";
    };
    struct Case {
        RunTimeError error;
        std::string bytes;
    };
    const Case cases[] = {
        {{6501, StatementKind::READ, unit.c_str(), "end of file encountered"},
         read_heading + "end of file encountered\r\n"},
        {{6501, StatementKind::READ, unit.c_str(), message.c_str()}, filling(read_heading)},
        {{-2147483647 - 1, StatementKind::WRITE, unit.c_str(), message.c_str()},
         filling(widest_heading)},
        {{6104, StatementKind::MATH, nullptr, message.c_str()},
         filling("\r\nrun-time error M6104: MATH\r\n- ")},
    };
    for (const Case& c : cases) {
        // A heap block of exactly the permitted size, so that a write one byte too far leaves the
        // allocation instead of landing in a neighbouring local.
        auto out = std::make_unique<char[]>(report_size_max);
        int length = compose_report(c.error, out.get());
        EXPECT_EQ(std::string(out.get(), static_cast<std::size_t>(length)), c.bytes);
    }
}

TEST(ErrorReport, RaisingEndsTheRunWithStatusOneAfterShutdown) {
    auto outcome = run_session([](FakePlatform&) {},
                               [] {
                                   // Leaves a line open on the console before the error, so that
                                   // the output shows whether shutdown ran: it adds the CR LF
                                   // after the prompt.
                                   console::write_begin(console::default_output_unit);
                                   console::write_character("prompt", 6);
                                   console::write_end();
                                   // Only the number and the statement kind are passed. The report
                                   // must still name CON and carry the catalogue's text for 6501.
                                   raise_error(ErrorNumber::end_of_file, StatementKind::READ);
                               });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.error,
              "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
    // The report leaves standard output alone; shutdown ends the open line.
    EXPECT_EQ(outcome.output, "prompt\r\n");
}

TEST(ErrorReport, CatalogueTextsAreTheSystemsOwn) {
    struct Row {
        ErrorNumber error;
        int number;
        const char* message;
    };
    const Row rows[] = {
        {ErrorNumber::integer_overflow, 6100, "INTEGER overflow on input"},
        {ErrorNumber::invalid_integer, 6101, "invalid INTEGER"},
        {ErrorNumber::real_indefinite, 6102, "REAL indefinite ( uninitialized or previous error )"},
        {ErrorNumber::invalid_real, 6103, "invalid REAL"},
        {ErrorNumber::real_overflow, 6104, "REAL math overflow"},
        {ErrorNumber::multiple_radix_specifiers, 6302, "multiple radix specifiers"},
        {ErrorNumber::illegal_radix, 6303, "illegal radix specifier"},
        {ErrorNumber::illegal_unit_number, 6314, "illegal unit number"},
        {ErrorNumber::write_beyond_end_of_file, 6405, "external I/O illegal beyond end of file"},
        {ErrorNumber::terminal_buffer_overflow, 6407, "terminal buffer overflow"},
        {ErrorNumber::write_refused, 6421, "file read-only or locked against writing"},
        {ErrorNumber::device_full, 6422, "no space left on device"},
        {ErrorNumber::read_failed, 6500, "file not open for reading or file locked"},
        {ErrorNumber::end_of_file, 6501, "end of file encountered"},
        {ErrorNumber::repeat_count_not_positive, 6502, "positive integer expected in repeat field"},
        {ErrorNumber::multiple_repeat_field, 6503, "multiple repeat field"},
        {ErrorNumber::invalid_number, 6504, "invalid number in input"},
        {ErrorNumber::field_wider_than_record, 6602, "numeric field bigger than record size"},
        {ErrorNumber::heap_exhausted, 6700, "heap space limit exceeded"},
    };
    for (const Row& row : rows) {
        // The enumerator's own value is the number printed in the heading, so renumbering one
        // changes the reports.
        EXPECT_EQ(static_cast<int>(row.error), row.number) << row.message;
        // Stops the test at a missing entry and names its number, before the texts are compared.
        ASSERT_NE(catalogue_message(row.error), nullptr) << row.number;
        EXPECT_STREQ(catalogue_message(row.error), row.message);
    }
    // A number without an entry gives a null pointer, not an empty or general text, so callers can
    // tell that it is unknown.
    EXPECT_EQ(catalogue_message(static_cast<ErrorNumber>(6999)), nullptr);
}

// These numbers overlap with the catalogue but mean something else under M: F6103 is an invalid
// REAL, while M6103 is a division by zero. The trap texts therefore must not be looked up in the
// catalogue by number.
TEST(ErrorReport, EachTrapReportsItsNumberAndTextAsAMathError) {
    struct Row {
        platform::FpTrapKind kind;
        const char* bytes;
    };
    const Row rows[] = {
        {platform::FpTrapKind::invalid,
         "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"},
        {platform::FpTrapKind::divide_by_zero,
         "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n"},
        {platform::FpTrapKind::overflow,
         "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
        {platform::FpTrapKind::stack_fault,
         "\r\nrun-time error M6110: MATH\r\n- floating-point error: stack overflow\r\n"},
    };
    for (const Row& row : rows) {
        const platform::FpTrapKind kind = row.kind;
        // The handler is called directly with the kind, so no floating-point operation has to
        // fault for the test.
        auto outcome = run_session([](FakePlatform&) {}, [kind] { fp_trap_handler(kind); });
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.error, row.bytes);
    }
}

TEST(ErrorReport, FatalStartupReportsEndWith255WithoutExitHandlers) {
    const std::pair<FatalStartupCode, const char*> rows[] = {
        {FatalStartupCode::argument_list, "R6008\r\n- not enough space for arguments\r\n"},
        {FatalStartupCode::environment_array, "R6009\r\n- not enough space for environment\r\n"},
        {FatalStartupCode::exit_handler_list,
         "R6024\r\n- not enough space for _onexit/atexit table\r\n"},
        {FatalStartupCode::stream_table,
         "R6026\r\n- not enough space for stdio initialization\r\n"},
        {FatalStartupCode::handle_table,
         "R6027\r\n- not enough space for lowio initialization\r\n"},
    };
    for (const auto& [fatal_code, message] : rows) {
        // A plain variable is captured in place of the structured binding, which lambdas could not
        // capture before C++20.
        const FatalStartupCode code = fatal_code;
        auto outcome = run_session([](FakePlatform&) {},
                                   [code] {
                                       console::write_begin(console::default_output_unit);
                                       console::write_character("open", 4);
                                       console::write_end();
                                       fatal_startup_error(code);
                                   });
        EXPECT_EQ(outcome.status, 255);
        // The heading here reads "runtime error", without the hyphen that the other reports have,
        // and the R number follows it on the same line.
        EXPECT_EQ(outcome.error, std::string("\r\nruntime error ") + message);
        // A shutdown would have ended the open line and given "open" followed by CR LF, as it does
        // after raise_error.
        EXPECT_EQ(outcome.output, "open") << "shutdown must not run";
    }
}

} // namespace
} // namespace quorlap::runtime
