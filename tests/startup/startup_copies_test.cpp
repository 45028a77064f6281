/*
 * Builds the run-time's argument list and environment from startup text and reads them back as
 * strings to compare. Some tests hand over literal blocks; others pass through the Unix-like
 * platform layer, by keep_process_arguments and command_line or by environment_block. Each build
 * is followed by its reading before the next one begins, as the lists are reached through
 * functions without arguments and so are shared by the whole process.
 */
#include "platform/platform.h"
#include "platform/unix/process_arguments.h"
#include "runtime/environment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorlap::runtime {
namespace {

using Strings = std::vector<std::string>;

// Copies the strings out up to the null pointer, so a result stays valid whatever the next build
// does to the list.
Strings strings_of(const char* const* list) {
    Strings out;
    for (; *list != nullptr; ++list) out.emplace_back(*list);
    return out;
}

// A failed build is reported with EXPECT, since the ASSERT macros cannot be used in a function
// that returns a value.
Strings arguments_from(const platform::CommandLine& line) {
    EXPECT_TRUE(build_argument_list(line));
    Strings arguments = strings_of(argument_list());
    EXPECT_EQ(argument_count(), static_cast<int>(arguments.size()));
    return arguments;
}

// The size counts the closing NUL, and the whole line is one string: "a b" goes over as 4 bytes,
// count 1.
Strings split(const char* line) {
    return arguments_from({{line, std::strlen(line) + 1, 1}, false});
}

// A literal as an environment block: its strings, each with its NUL; the
// literal's own NUL is the empty string that ends the block.
template <std::size_t Size>
platform::StartupStrings block_of(const char (&text)[Size]) {
    // Steps from one string's start to the next, past its NUL: "A=\0B=x=y\0" starts strings at 0
    // and 3, so count is 2. For "" the loop does not run, and size and count are both 0.
    std::size_t count = 0;
    for (std::size_t at = 0; at < Size - 1; at += std::strlen(text + at) + 1) ++count;
    return {text, Size - 1, count};
}

// Puts entries in place of the process's environment only while the block is made, and restores it
// before any check. The block is released before the list is read, so the list must hold strings
// of its own.
Strings environment_copy_of(char** entries) {
    char** kept = environ;
    environ = entries;
    platform::StartupStrings block = platform::environment_block();
    environ = kept;
    EXPECT_NE(block.text, nullptr);
    if (block.text == nullptr) return {};
    EXPECT_TRUE(build_environment(block));
    platform::release_environment_block(block.text);
    return strings_of(environment());
}

TEST(ArgumentList, SplitsByTheQuotingRules) {
    struct Case {
        const char* line;
        Strings arguments;
    };
    // Backslashes count in pairs only before a quote: in a\\\"b the first two give one backslash
    // and the third makes the quote literal, while the two in c\\d both stay. An empty pair of
    // quotes is still an argument, and an unclosed quote runs to the end of the line.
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

// The Unix-like systems' layer hands over the process's arguments as they came; the list
// must give back exactly what the process was given.
TEST(ArgumentList, KeepsThePosixArguments) {
    // These hold what splitting a line would change: empty strings, blanks, quotes, and
    // backslashes before a quote or at the end.
    const Strings cases[] = {
        {},
        {"/usr/bin/quorlap"},
        {"prog", "", "x"},
        {"prog", "two words", "tab\there"},
        {"prog", R"(say "hi")", R"(\")", R"(\\")", R"(end\)", R"(end\\)"},
        {"prog", R"(C:\dir\)", R"(a\\b)", "\"", "\"\""},
        {"with space/prog", "line\nbreak"},
    };
    for (const Strings& arguments : cases) {
        // The pointers lead into arguments, and the null pointer closes the array as in main's
        // argv; it is not counted in the number passed.
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        argv.push_back(nullptr);
        platform::unix_like::keep_process_arguments(static_cast<int>(arguments.size()),
                                                    argv.data());
        const platform::CommandLine line = platform::command_line();
        ASSERT_NE(line.strings.text, nullptr);
        EXPECT_EQ(arguments_from(line), arguments) << arguments.size() << " arguments";
    }
    // Each argv ended with its iteration, so the platform layer is left with no arguments rather
    // than the last of them.
    platform::unix_like::keep_process_arguments(0, nullptr);
}

TEST(Environment, LeavesOutEntriesBeginningWithEquals) {
    const char block[] = "=C:=C:\\work\0PATH=/bin\0=::=::\\\0A=\0B=x=y\0";
    ASSERT_TRUE(build_environment(block_of(block)));
    EXPECT_EQ(strings_of(environment()), (Strings{"PATH=/bin", "A=", "B=x=y"}));

    // An empty block still builds a list, holding just the closing null pointer.
    ASSERT_TRUE(build_environment(block_of("")));
    EXPECT_EQ(environment()[0], nullptr);
}

TEST(Environment, StringsWhoseStartsAreKnownAreTakenAtThemInTheCopy) {
    // As the kernel hands them over: strings one after another, and the
    // array of their addresses, which the block's text need not be.
    const char source[] = "FIRST=1\0=C:=C:\\\0SECOND=two\0LAST=";
    // The offsets are the lengths with their NULs: 8, then 8 more, then 11 for SECOND=two, which
    // gives 27.
    const char* const starts[] = {source, source + 8, source + 16, source + 27};
    const std::string text(source, sizeof source);
    ASSERT_TRUE(build_environment({text.data(), sizeof source, 4, starts}));
    EXPECT_EQ(strings_of(environment()), (Strings{"FIRST=1", "SECOND=two", "LAST="}));
    // No entry may point into source, where the starts lead, or into text, where the bytes were
    // read from.
    for (const char* const* entry = environment(); *entry != nullptr; ++entry) {
        EXPECT_FALSE(*entry >= source && *entry < source + sizeof source) << *entry;
        EXPECT_FALSE(*entry >= text.data() && *entry < text.data() + text.size()) << *entry;
    }
}

TEST(Environment, CopiesThePosixEnvironmentBlock) {
    platform::StartupStrings block = platform::environment_block();
    ASSERT_NE(block.text, nullptr);
    ASSERT_TRUE(build_environment(block));
    platform::release_environment_block(block.text);
    // The process's other variables are unknown here, so one entry is looked for instead of
    // comparing the whole list.
    bool found = false;
    for (const std::string& entry : strings_of(environment())) {
        found = found || entry == "QUORLAP_COPY_PROBE=seen here";
    }
    EXPECT_TRUE(found) << "the test runs with QUORLAP_COPY_PROBE set";
}

// An empty string is a lone NUL, which could be taken for the end of the block; two in a row must
// not cut off AFTER=2 either.
TEST(Environment, AnEmptyEntryHidesNoVariableAfterIt) {
    char first[] = "FIRST=1";
    char empty[] = "";
    char after[] = "AFTER=2";
    char* entries[] = {first, empty, empty, after, nullptr};
    EXPECT_EQ(environment_copy_of(entries), (Strings{"FIRST=1", "AFTER=2"}));
}

// As exec lays it out, the environment's strings lie one after another and
// are copied in one piece; strings set apart from the others are not.
TEST(Environment, CopiesTheStringsWhereverTheyLie) {
    char together[] = "FIRST=1\0=C:=C:\\\0SECOND=two\0LAST=";
    char* in_one_piece[] = {together, together + 8, together + 16, together + 27, nullptr};
    EXPECT_EQ(environment_copy_of(in_one_piece), (Strings{"FIRST=1", "SECOND=two", "LAST="}));

    char apart[] = "APART=3";
    // Leaves out the string at offset 8 and puts apart between two others, so copying together as
    // it lies would give wrong contents; the order of the entries must hold.
    char* mixed[] = {together, together + 16, apart, together + 27, nullptr};
    EXPECT_EQ(environment_copy_of(mixed), (Strings{"FIRST=1", "SECOND=two", "APART=3", "LAST="}));

    char* none[] = {nullptr};
    EXPECT_EQ(environment_copy_of(none), Strings{});
}

} // namespace
} // namespace quorlap::runtime
