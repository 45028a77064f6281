/*
 * Checks the null-terminated lists that build_argument_list makes from a command line and
 * build_environment from an environment block. The lists are copied into vectors of strings, so
 * gtest compares contents instead of pointers. Some tests go through the POSIX layer first,
 * feeding it an argv or reading the process's environ.
 */
#include "platform/platform.h"
#include "platform/posix/process_arguments.h"
#include "runtime/environment.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace quorlap::runtime {
namespace {

using Strings = std::vector<std::string>;

Strings strings_of(const char* const* list) {
    Strings out;
    // Only a null pointer ends the list; an empty string is an ordinary entry and is kept.
    for (; *list != nullptr; ++list) out.emplace_back(*list);
    return out;
}

Strings split(const char* line) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot stand in a function returning Strings.
    EXPECT_TRUE(build_argument_list(line));
    Strings arguments = strings_of(argument_list());
    EXPECT_EQ(argument_count(), static_cast<int>(arguments.size()));
    return arguments;
}

TEST(ArgumentList, SplitsByTheQuotingRules) {
    struct Case {
        const char* line;
        Strings arguments;
    };
    // Backslashes are special only before a quote, where each pair yields one: in a\\"b c" the
    // quote then opens a quoted part, giving a\b c, while the odd third one in a\\\"b makes the
    // quote literal, giving a\"b.
    const Case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"quorlap", {"quorlap"}},
        {"  a\tb   c  ", {"a", "b", "c"}},
        {R"("a b" c)", {"a b", "c"}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"("" x)", {"", "x"}},
        {R"(a\b c\\d)", {R"(a\b)", R"(c\\d)"}},
        {R"(a\"b)", {R"(a"b)"}},
        {R"(a\\"b c")", {R"(a\b c)"}},
        {R"(a\\\"b)", {R"(a\"b)"}},
        {R"("tail\\" next)", {R"(tail\)", "next"}},
        {R"(trailing\)", {R"(trailing\)"}},
        {R"("unclosed quote)", {"unclosed quote"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split(c.line), c.arguments) << c.line;
    }
}

// The POSIX layer joins the process's arguments into a command line; the
// splitting must give back exactly what the process was given.
TEST(ArgumentList, RoundTripsThePosixArguments) {
    const Strings cases[] = {
        {"/usr/bin/quorlap"},
        {"prog", "", "x"},
        {"prog", "two words", "tab\there"},
        {"prog", R"(say "hi")", R"(\")", R"(\\")", R"(end\)", R"(end\\)"},
        {"prog", R"(C:\dir\)", R"(a\\b)", "\"", "\"\""},
        {"with space/prog", "line\nbreak"},
    };
    for (const Strings& arguments : cases) {
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        argv.push_back(nullptr);
        platform::posix::keep_process_arguments(static_cast<int>(arguments.size()), argv.data());
        const char* line = platform::command_line();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(split(line), arguments) << line;
    }
    platform::posix::keep_process_arguments(0, nullptr);
}

TEST(Environment, LeavesOutEntriesBeginningWithEquals) {
    const char block[] = "=C:=C:\\work\0PATH=/bin\0=::=::\\\0A=\0B=x=y\0";
    ASSERT_TRUE(build_environment(block));
    EXPECT_EQ(strings_of(environment()), (Strings{"PATH=/bin", "A=", "B=x=y"}));

    ASSERT_TRUE(build_environment("\0"));
    EXPECT_EQ(environment()[0], nullptr);
}

TEST(Environment, CopiesThePosixEnvironmentBlock) {
    const char* block = platform::environment_block();
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(build_environment(block));
    // Released before the list is read, so the entries must stay valid without the block.
    platform::release_environment_block(block);
    bool found = false;
    for (const std::string& entry : strings_of(environment())) {
        found = found || entry == "QUORLAP_COPY_PROBE=seen here";
    }
    EXPECT_TRUE(found) << "the test runs with QUORLAP_COPY_PROBE set";
}

// Empty entries copied as they are would put two nulls in a row after FIRST=1, which reads as the
// end of the block, and AFTER=2 would be lost.
TEST(Environment, AnEmptyEntryHidesNoVariableAfterIt) {
    char first[] = "FIRST=1";
    char empty[] = "";
    char after[] = "AFTER=2";
    char* entries[] = {first, empty, empty, after, nullptr};
    char** kept = environ;
    environ = entries;
    const char* block = platform::environment_block();
    // Restored before the assertions, since a failing ASSERT returns at once and would leave
    // environ pointing at this function's dead locals.
    environ = kept;
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(build_environment(block));
    platform::release_environment_block(block);
    EXPECT_EQ(strings_of(environment()), (Strings{"FIRST=1", "AFTER=2"}));
}

} // namespace
} // namespace quorlap::runtime
