/*
 * Checks the exact bytes of error reports and how a session ends after a raised error or a fatal
 * startup error. It also reads the product's sources at test time: code_of strips comments and
 * literal contents, raised_numbers collects the error numbers that remain, and a test looks each
 * of them up in the message catalogue. The scan needs the source tree to be present under
 * QUORLAP_SOURCE_DIR when the test runs.
 */
#include "console/write_statement.h"
#include "runtime/error_catalogue.h"
#include "runtime/exit.h"
#include "runtime/run_time_error.h"
#include "tests/support/runtime_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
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
    // The letter before the number is M for the MATH row and F for the others. A kind with a unit
    // shows it in parentheses, MATH has none, and NONE drops the colon and the name as well.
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
        // Built from the returned length, so the comparison does not depend on a terminator in the
        // buffer.
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), c.bytes);
    }
}

TEST(ErrorReport, RaisingEndsTheRunWithStatusOneAfterShutdown) {
    auto outcome = run_session([](FakePlatform&) {},
                               [] {
                                   console::write_begin(console::default_output_unit);
                                   console::write_character("prompt", 6);
                                   console::write_end();
                                   // Only the number and the statement kind are passed; the
                                   // expected message is the catalogue's text for 6501.
                                   raise_error(6501, StatementKind::READ);
                               });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.error,
              "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
    // The report leaves standard output alone; shutdown ends the open line.
    EXPECT_EQ(outcome.output, "prompt\r\n");
}

// The product's code with comments removed and the contents of string and
// character literals blanked (the quotes stay), so that only numbers written
// as code remain.
std::string code_of(const std::string& text) {
    // A single pass in which each branch leaves i on the last character it consumed, and the
    // loop's own ++i moves on. Comment marks inside a literal are skipped with its contents, and
    // quotes inside a comment never open a literal.
    std::string code;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            code += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
            code += ' ';
        } else if (c == '"' || c == '\'') {
            code += c;
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal.
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\') ++i;
            code += c;
        } else {
            code += c;
        }
    }
    return code;
}

struct RaisedNumbers {
    std::set<int> run_time; // 6000 ... 6999 written in code
    std::set<int> fatal;    // the codes of fatal_startup_error calls
    int files = 0;
};

// Every number the product's code can report. A run-time number is any
// literal 6000 ... 6999, however it reaches raise_error (directly, through a
// variable, through a helper); one written with its own message text beside
// it ({number, "text"}: the trap reports, and the catalogue itself) needs no
// catalogue entry.
RaisedNumbers raised_numbers() {
    RaisedNumbers found;
    // Group 1 rejects a digit, letter, underscore or point before the number, and \b rejects a
    // longer one, so neither 16501 nor 65010 counts. Group 3 matches when a comma and an opening
    // quote follow, which works because code_of keeps the quotes: {6104, "text"} is left out,
    // while raise_error(6501, StatementKind::READ) is recorded.
    const std::regex run_time(R"((^|[^\w.])(6\d{3})\b(\s*,\s*")?)");
    // Matches only calls with a literal argument. A declaration or a call that passes a variable
    // adds nothing to the set.
    const std::regex fatal(R"(fatal_startup_error\s*\(\s*(\d+)\s*\))");
    for (const char* layer :
         {"decimal", "runtime", "console", "calculator", "startup", "platform"}) {
        const std::filesystem::path dir = std::filesystem::path(QUORLAP_SOURCE_DIR) / layer;
        // A layer directory that does not exist makes the iterator throw, so a renamed layer fails
        // the test instead of silently dropping out of the scan. A new layer has to be added to
        // the list above by hand.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const std::string code = code_of(text.str());
            ++found.files;
            // The iterators refer to code and to the expression without copying them, so both must
            // be named objects that outlive the loop.
            for (std::sregex_iterator m(code.begin(), code.end(), run_time), end; m != end; ++m)
                if (!(*m)[3].matched) found.run_time.insert(std::stoi((*m)[2].str()));
            for (std::sregex_iterator m(code.begin(), code.end(), fatal), end; m != end; ++m)
                found.fatal.insert(std::stoi((*m)[1].str()));
        }
    }
    return found;
}

TEST(ErrorReport, EveryNumberTheCodeRaisesHasACatalogueText) {
    const RaisedNumbers found = raised_numbers();
    // Without these three checks, a scan that found nothing would let the loops below pass without
    // testing a single number.
    ASSERT_GT(found.files, 0) << "no product source under " << QUORLAP_SOURCE_DIR;
    ASSERT_FALSE(found.run_time.empty());
    ASSERT_FALSE(found.fatal.empty());
    // EXPECT rather than ASSERT, so one run lists every number that lacks a text.
    for (const int number : found.run_time)
        EXPECT_NE(catalogue_message(number), nullptr) << number << " is raised but has no text";
    for (const int code : found.fatal)
        EXPECT_NE(fatal_startup_message(code), nullptr) << code << " is raised but has no text";
}

TEST(ErrorReport, CatalogueTextsAreTheSystemsOwn) {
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
    // A number without an entry gives null, and the check of the raised numbers above relies on
    // this to notice a missing text.
    EXPECT_EQ(catalogue_message(6999), nullptr);
}

TEST(ErrorReport, FatalStartupReportsEndWith255WithoutExitHandlers) {
    // The first member is the code as passed to the call; the report shows it added to 6000, so 8
    // appears as R6008.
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
                                       // The record before it leaves a line open on purpose, which
                                       // makes a shutdown visible: raise_error turns "prompt" into
                                       // "prompt\r\n", whereas here "open" must stay without its
                                       // line end.
                                       fatal_startup_error(code);
                                   });
        EXPECT_EQ(outcome.status, 255);
        // This prefix reads "runtime error", unlike the "run-time error" of the numbered reports
        // above, and the status is 255 instead of 1.
        EXPECT_EQ(outcome.error, std::string("\r\nruntime error ") + message);
        EXPECT_EQ(outcome.output, "open") << "shutdown must not run";
    }
}

} // namespace
} // namespace quorlap::runtime
