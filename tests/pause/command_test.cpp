// run_command against real processes: which interpreter starts, with which
// arguments and environment, and that the caller waits for it.
#include "platform/platform.h"
#include "platform/unix/start_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quorlap::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Owns a randomly named directory for one test and removes it with everything in it. It can't be
// copied, since each copy would remove the same directory.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("quorlap-command-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~ScratchDirectory() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Returns a string, and / binds tighter than +, so "SHELL=" + scratch / "recorder" joins the
    // path first and then prepends the text.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs with the process's current directory elsewhere, restored afterwards.
class CurrentDirectory {
public:
    // The old directory is saved before the change. Declare this after the ScratchDirectory it
    // enters: it is then destroyed first, and the process has left the directory before that is
    // removed.
    explicit CurrentDirectory(const fs::path& path) : saved_(fs::current_path()) {
        fs::current_path(path);
    }
    ~CurrentDirectory() { fs::current_path(saved_); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    fs::path saved_;
};

void write_file(const std::string& path, const std::string& contents, bool executable) {
    // The temporary stream closes at the end of this statement, so the contents are written out
    // before a script is run; a file still open for writing may be refused execution.
    std::ofstream(path, std::ios::binary) << contents;
    fs::perms perms = fs::perms::owner_read | fs::perms::owner_write;
    if (executable) perms |= fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // Replaces the whole mode whatever the umask: 0600, or 0711 for an executable.
    fs::permissions(path, perms);
}

// A missing file gives nullopt and an empty one an empty string, so comparing with a text also
// checks that the file exists.
std::optional<std::string> read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// An interpreter that runs nothing: it records its arguments, NUL-separated.
void write_recorder(const std::string& path, const std::string& record, bool executable = true) {
    // printf repeats its format for each argument, so -c and dir are recorded as "-c", NUL, "dir",
    // NUL. Status 3 lets a test see whether a failing interpreter is mistaken for one that didn't
    // start.
    write_file(path, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record + "'\nexit 3\n", executable);
}

// Builds the null-terminated array that run_command takes. The pointers refer to the caller's
// strings, which outlive the call.
void run(const std::string& text, const std::vector<std::string>& variables) {
    std::vector<const char*> environment;
    for (const std::string& variable : variables) environment.push_back(variable.c_str());
    environment.push_back(nullptr);
    run_command(text.c_str(), environment.data());
}

const std::string path_variable = "PATH=/usr/bin:/bin";

TEST(RunCommand, TheShellNamedInTheEnvironmentGetsDashCAndTheText) {
    ScratchDirectory scratch;
    write_recorder(scratch / "recorder", scratch / "args");
    // The leading blank, the double blank, the quotes and the pipe must all arrive unchanged in a
    // single argument.
    for (const std::string& text : {"dir"s, " x"s, "echo \"a  b\" | tr a b; exit 4"s}) {
        SCOPED_TRACE(text);
        fs::remove(scratch / "args");
        run(text, {path_variable, "SHELL=" + scratch / "recorder"});
        // The s suffix keeps the NULs inside the literals; a plain C string would end at the first
        // one. Comparing the whole record also rules out a third argument.
        EXPECT_EQ(read_file(scratch / "args"), "-c\0"s + text + "\0"s);
    }
}

TEST(RunCommand, AnUnusableShellFallsBackToBinShAndTheCurrentDirectoryIsNeverSearched) {
    ScratchDirectory scratch;
    // Programs planted in the current directory under the names that a
    // search of it would find; none of them may run.
    for (const std::string& name : {"sh"s, "recorder"s}) {
        write_file(scratch / name, "#!/bin/sh\necho planted > '" + scratch / "planted" + "'\n",
                   true);
    }
    write_recorder(scratch / "not-executable", scratch / "args", false);
    CurrentDirectory inside(scratch.path());

    const std::vector<std::string> shells = {
        "",                                       // unset
        "SHELL=",                                 // empty
        "SHELL=" + scratch / "missing",           // no such file
        "SHELL=" + scratch / "missing/sh",        // no such directory
        "SHELL=" + scratch / "not-executable/sh", // a file where a directory should be
        "SHELL=" + scratch / "not-executable",
        "SHELL=" + scratch.path().string(), // a directory
        "SHELL=nothing-here",               // relative, and not there
    };
    for (const std::string& shell : shells) {
        SCOPED_TRACE(shell);
        fs::remove(scratch / "marker");
        std::vector<std::string> variables = {"PATH=.:/usr/bin:/bin"};
        if (!shell.empty()) variables.push_back(shell);
        run("echo ran > '" + scratch / "marker" + "'", variables);
        EXPECT_EQ(read_file(scratch / "marker"), "ran\n");
        EXPECT_FALSE(fs::exists(scratch / "planted"));
        EXPECT_FALSE(fs::exists(scratch / "args"));
    }
}

// Files that exist and may be executed, but that exec does not take as
// programs, decided by exec's own answer alike on every target: "not a
// program" runs nothing, while a script whose interpreter is missing is
// answered as a missing file, so the fallback runs. Along PATH, a missing
// one is passed over for the next directory; any other answer ends the
// search.
TEST(RunCommand, WhatExecAnswersForTheShellDecidesWhetherAnythingRuns) {
    const std::string nothing = "nothing", fallback = "fallback", next_on_path = "next on PATH";
    struct Case {
        const char* what;
        std::string contents;
        std::string named_by_path; // SHELL names the file itself
        std::string found_on_path; // SHELL is a bare name, the file in PATH's first directory
    };
    const Case cases[] = {
        {"text without #!", "echo script ran > script-marker\n", nothing, nothing},
        {"#! naming a missing program", "#!/no/such/interpreter\necho script ran\n", fallback,
         next_on_path},
        {"ELF magic, 16 bytes", std::string("\177ELF\2\1\1\0\0\0\0\0\0\0\0\0", 16), nothing,
         nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory scratch;
        fs::create_directories(scratch / "first");
        fs::create_directories(scratch / "second");
        write_file(scratch / "first/quorlap-shell", c.contents, true);
        write_recorder(scratch / "second/quorlap-shell", scratch / "args");
        CurrentDirectory inside(scratch.path()); // where a script run anyway leaves its mark
        const std::string command = "echo ran > '" + scratch / "marker" + "'";
        const std::string path =
            "PATH=" + scratch / "first" + ":" + scratch / "second" + ":/usr/bin:/bin";

        auto outcome = [&](const std::string& shell) {
            fs::remove(scratch / "marker");
            fs::remove(scratch / "args");
            run(command, {path, "SHELL=" + shell});
            EXPECT_FALSE(fs::exists(scratch / "script-marker"));
            bool fell_back = fs::exists(scratch / "marker");
            bool next = fs::exists(scratch / "args");
            EXPECT_FALSE(fell_back && next);
            return fell_back ? fallback : next ? next_on_path : nothing;
        };
        EXPECT_EQ(outcome(scratch / "first/quorlap-shell"), c.named_by_path);
        EXPECT_EQ(outcome("quorlap-shell"), c.found_on_path);
    }
}

TEST(RunCommand, AShellWithoutASlashIsFoundAlongPathNeverInTheCurrentDirectoryUnlessNamed) {
    ScratchDirectory scratch;
    fs::create_directories(scratch / "bin");
    write_recorder(scratch / "recorder", scratch / "args");
    // This name exists only under bin, so "found" works with a PATH that lists that directory and
    // falls back with one that doesn't.
    write_recorder(scratch / "bin/found", scratch / "args");
    CurrentDirectory inside(scratch.path());
    const std::string marker = "echo ran > '" + scratch / "marker" + "'";
    const std::string elsewhere = "PATH=" + scratch / "bin" + ":/usr/bin:/bin";
    struct Case {
        std::string shell;
        std::string path;
        bool recorded; // the recorder ran, not the fallback
    };
    const Case cases[] = {
        {"recorder", path_variable, false},
        {"found", elsewhere, true},
        {"recorder", "PATH=.:/usr/bin:/bin", true},
        {"recorder", "PATH=/usr/bin::/bin", true}, // an empty entry names it too
        {"recorder", "PATH=/usr/bin:/bin:", true},
        {"./recorder", path_variable, true},
        {scratch / "recorder", path_variable, true},
        {"bin/found", path_variable, true}, // a slash: used as given
        {"found", path_variable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shell + " " + c.path);
        fs::remove(scratch / "args");
        fs::remove(scratch / "marker");
        run(marker, {c.path, "SHELL=" + c.shell});
        // The recorder never runs the text it is given, so exactly one of the two files must
        // appear: args from the recorder, or marker from the fallback shell.
        EXPECT_EQ(fs::exists(scratch / "args"), c.recorded);
        EXPECT_EQ(fs::exists(scratch / "marker"), !c.recorded);
    }
}

TEST(RunCommand, AShellThatStartsIsNotRetriedWhateverItsStatus) {
    ScratchDirectory scratch;
    write_recorder(scratch / "recorder", scratch / "args"); // exits 3
    // If status 3 were taken as a failure to start, the fallback would run the text and leave the
    // marker.
    run("echo ran > '" + scratch / "marker" + "'", {"SHELL=" + scratch / "recorder"});
    EXPECT_TRUE(fs::exists(scratch / "args"));
    EXPECT_FALSE(fs::exists(scratch / "marker"));
}

TEST(RunCommand, WaitsForTheCommandAndIgnoresItsStatus) {
    ScratchDirectory scratch;
    const std::string marker = scratch / "marker";
    // The sleep makes a return without waiting visible: the marker would not be there yet when it
    // is read.
    run("sleep 0.3; echo done > '" + marker + "'; exit 7", {path_variable});
    EXPECT_EQ(read_file(marker), "done\n");
    // The shell kills itself here, so an end by signal must be handled like an exit status. The
    // appended line shows that the text ran first.
    run("echo again >> '" + marker + "'; kill -9 $$", {path_variable});
    EXPECT_EQ(read_file(marker), "done\nagain\n");
}

TEST(RunCommand, TheCommandGetsTheGivenEnvironmentOnly) {
    ScratchDirectory scratch;
    // HOME is in the test's own environment in any ordinary run.
    run("printf '%s|%s' \"$QUORLAP_PROBE\" \"$HOME\" > '" + scratch / "marker" + "'",
        {"QUORLAP_PROBE=passed on"});
    // Nothing after the bar means that HOME did not reach the command.
    EXPECT_EQ(read_file(scratch / "marker"), "passed on|");
}

TEST(RunCommand, TheCommandGetsTheDefaultBrokenPipeBehaviourBack) {
    // Started with the default, the platform layer then ignores SIGPIPE
    // for itself; a writer in the command must still be ended by the
    // signal (status 128 + 13).
    std::signal(SIGPIPE, SIG_DFL);
    unix_like::forget_start_signals();
    ASSERT_TRUE(classify_standard_handles());
    ScratchDirectory scratch;
    run("{ yes; echo $? > '" + scratch / "marker" + "'; } | head -n 1 > /dev/null",
        {path_variable});
    EXPECT_EQ(read_file(scratch / "marker"), "141\n");
}

// The signals ignored in a process, from its status file: bit n - 1 of the
// mask for signal n.
std::uint64_t ignored_signals(const std::string& status_file) {
    // An unreadable file or a missing line gives 0, the same as no signal ignored.
    std::optional<std::string> text = read_file(status_file);
    if (!text) return 0;
    std::size_t at = text->find("SigIgn:");
    // Skips the seven characters of "SigIgn:"; stoull passes over the blank after it and reads
    // hex. With only SIGINT (2) and SIGQUIT (3) ignored the mask is 6.
    if (at == std::string::npos) return 0;
    return std::stoull(text->substr(at + 7), nullptr, 16);
}

bool has(std::uint64_t mask, int signal) {
    return (mask >> (signal - 1) & 1) != 0;
}

// Does nothing; it only makes a signal caught rather than default or ignored.
void on_signal(int) {}

TEST(RunCommand, KeyboardSignalsReachTheCommandWhileTheProgramIgnoresThem) {
    ASSERT_TRUE(classify_standard_handles()); // SIGPIPE and SIGXFSZ ignored
    ScratchDirectory scratch;
    // Copied by redirection, not cp: cp keeps /proc's mode 0444, so that an
    // ordinary user's later cases could not write over the first copies.
    const std::string text = "cat /proc/$$/status > '" + scratch / "child" +
                             "'; cat /proc/$PPID/status > '" + scratch / "parent" + "'";
    struct Case {
        void (*before)(int);
        bool command_ignores; // the command keeps an ignored interrupt ignored
    };
    const Case cases[] = {{SIG_DFL, false}, {on_signal, false}, {SIG_IGN, true}};
    for (const Case& c : cases) {
        struct sigaction set {};
        set.sa_handler = c.before;
        sigemptyset(&set.sa_mask);
        struct sigaction saved_interrupt {};
        struct sigaction saved_quit {};
        sigaction(SIGINT, &set, &saved_interrupt);
        sigaction(SIGQUIT, &set, &saved_quit);

        // No copy from an earlier case may stand in for this one's.
        fs::remove(scratch / "child");
        fs::remove(scratch / "parent");
        run(text, {path_variable});
        std::uint64_t child = ignored_signals(scratch / "child");
        std::uint64_t parent = ignored_signals(scratch / "parent");
        struct sigaction interrupt_after {};
        struct sigaction quit_after {};
        sigaction(SIGINT, &saved_interrupt, &interrupt_after);
        sigaction(SIGQUIT, &saved_quit, &quit_after);

        EXPECT_TRUE(has(parent, SIGINT) && has(parent, SIGQUIT)) << std::hex << parent;
        EXPECT_EQ(has(child, SIGINT), c.command_ignores) << std::hex << child;
        EXPECT_EQ(has(child, SIGQUIT), c.command_ignores) << std::hex << child;
        EXPECT_FALSE(has(child, SIGPIPE) || has(child, SIGXFSZ)) << std::hex << child;
        EXPECT_EQ(interrupt_after.sa_handler, c.before);
        EXPECT_EQ(quit_after.sa_handler, c.before);
    }
}

} // namespace
} // namespace quorlap::platform
