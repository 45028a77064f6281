#include "console/write_statement.h"
#include "runtime/error_catalogue.h"
#include "runtime/exit.h"
#include "runtime/run_time_error.h"
#include "tests/support/runtime_session.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlap::runtime {
namespace {

using fake::FakePlatform;
using fake::run_session;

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
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), c.bytes);
    }
}

TEST(ErrorReport, RaisingEndsTheRunWithStatusOneAfterShutdown) {
    auto outcome = run_session([](FakePlatform&) {},
                               [] {
                                   console::write_begin(console::default_output_unit);
                                   console::write_character("prompt", 6);
                                   console::write_end();
                                   raise_error(6501, StatementKind::READ);
                               });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.error,
              "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
    // The report leaves standard output alone; shutdown ends the open line.
    EXPECT_EQ(outcome.output, "prompt\r\n");
}

TEST(ErrorReport, EveryRaisableNumberHasItsMessage) {
    const std::pair<int, const char*> rows[] = {
        {6100, "INTEGER overflow on input"},
        {6101, "invalid INTEGER"},
        {6102, "REAL indefinite ( uninitialized or previous error )"},
        {6103, "invalid REAL"},
        {6104, "REAL math overflow"},
        {6302, "multiple radix specifiers"},
        {6303, "illegal radix specifier"},
        {6314, "illegal unit number"},
        {6405, "external I/O illegal beyond end of file"},
        {6407, "terminal buffer overflow"},
        {6421, "file read-only or locked against writing"},
        {6422, "no space left on device"},
        {6500, "file not open for reading or file locked"},
        {6501, "end of file encountered"},
        {6502, "positive integer expected in repeat field"},
        {6503, "multiple repeat field"},
        {6504, "invalid number in input"},
        {6602, "numeric field bigger than record size"},
        {6700, "heap space limit exceeded"},
    };
    for (const auto& [number, message] : rows) {
        ASSERT_NE(catalogue_message(number), nullptr) << number;
        EXPECT_STREQ(catalogue_message(number), message);
    }
    EXPECT_EQ(catalogue_message(6999), nullptr);
}

TEST(ErrorReport, FatalStartupReportsEndWith255WithoutExitHandlers) {
    const std::pair<int, const char*> rows[] = {
        {8, "R6008\r\n- not enough space for arguments\r\n"},
        {9, "R6009\r\n- not enough space for environment\r\n"},
        {24, "R6024\r\n- not enough space for _onexit/atexit table\r\n"},
        {26, "R6026\r\n- not enough space for stdio initialization\r\n"},
        {27, "R6027\r\n- not enough space for lowio initialization\r\n"},
    };
    for (const auto& [fatal_code, message] : rows) {
        const int code = fatal_code;
        auto outcome = run_session([](FakePlatform&) {},
                                   [code] {
                                       console::write_begin(console::default_output_unit);
                                       console::write_character("open", 4);
                                       console::write_end();
                                       fatal_startup_error(code);
                                   });
        EXPECT_EQ(outcome.status, 255);
        EXPECT_EQ(outcome.error, std::string("\r\nruntime error ") + message);
        EXPECT_EQ(outcome.output, "open") << "shutdown must not run";
    }
}

} // namespace
} // namespace quorlap::runtime
