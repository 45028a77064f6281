// run_command against real processes: which interpreter starts, with which
// command line and environment, and that the caller waits for it.
#include "platform/platform.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quorlap::platform::testing {
namespace {

namespace fs = std::filesystem;
namespace os = win32::testing;

const std::string recorder = os::windows_path(QUORLAP_RECORD_COMMAND);

std::string system_directory() {
    const char* comspec = std::getenv("COMSPEC");
    return comspec != nullptr ? fs::path(comspec).parent_path().string() : "C:\\windows\\system32";
}

class Win32Command : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        scratch_ = fs::temp_directory_path() / ("quorlap-command-" + std::to_string(random()));
        fs::create_directories(scratch_);
    }
    void TearDown() override {
        fs::current_path(fs::temp_directory_path());
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    // The scratch directory's path for name.
    std::string at(const std::string& name) const { return (scratch_ / name).string(); }

    // A copy of the stand-in interpreter under name (directories made).
    void interpreter(const std::string& name) const {
        fs::create_directories(fs::path(at(name)).parent_path());
        fs::copy_file(recorder, at(name));
    }

    // Runs text with the variables; returns what reached standard output,
    // a file of its own each time.
    std::string run(const std::string& text, const std::vector<std::string>& variables) {
        std::vector<const char*> environment;
        for (const std::string& variable : variables) environment.push_back(variable.c_str());
        environment.push_back(nullptr);
        const std::string path = at("output-" + std::to_string(++runs_) + ".txt");
        os::Handle output = os::create_file(path, true);
        EXPECT_NE(output, nullptr);
        os::Handle saved = os::swap_standard_handle(1, output);
        run_command(text.c_str(), environment.data());
        os::swap_standard_handle(1, saved);
        os::close(output);
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

private:
    fs::path scratch_;
    int runs_ = 0;
};

// What the stand-in records: its file, its command line, QUORLAP_MARK.
std::string record(const std::string& file, const std::string& line, const std::string& mark) {
    return file + "|" + line + "|" + mark + "\n";
}

TEST_F(Win32Command, ComspecRunsTheTextWithSlashC) {
    const std::string cmd = system_directory() + "\\cmd.exe";
    EXPECT_EQ(run("echo hi", {"COMSPEC=" + cmd}), "hi\r\n");
}

TEST_F(Win32Command, TheInterpreterGetsTheCommandLineAndTheGivenEnvironment) {
    interpreter("shell.exe");
    // Waiting matters: the stand-in writes only after a pause.
    EXPECT_EQ(run(" dir  /w", {"QUORLAP_MARK=given", "ComSpec=" + at("shell.exe")}),
              record(at("shell.exe"), at("shell.exe") + " /c  dir  /w", "given"));
}

TEST_F(Win32Command, ANameWithoutExtensionIsTriedWithEach) {
    struct Case {
        std::vector<std::string> files;
        std::string comspec; // relative to the scratch directory
        std::string runs;    // empty: nothing runs
    };
    const Case cases[] = {
        {{"i.com", "i.exe"}, "i", "i.com"},       {{"i.exe", "i.bat"}, "i", "i.exe"},
        {{"i", "i.exe"}, "i", "i.exe"},           {{"i.v2", "i.v2.exe"}, "i.v2", "i.v2"},
        {{"d.x\\i.exe"}, "d.x\\i", "d.x\\i.exe"}, {{"d.x\\i"}, "d.x\\i", "d.x\\i"},
    };
    for (const Case& c : cases) {
        const std::string scratch = at("probe");
        for (const std::string& file : c.files) interpreter("probe\\" + file);
        const std::string comspec = scratch + "\\" + c.comspec;
        EXPECT_EQ(run("x y", {"COMSPEC=" + comspec}),
                  record(scratch + "\\" + c.runs, comspec + " /c x y", "(unset)"))
            << c.comspec;
        fs::remove_all(scratch);
    }
}

TEST_F(Win32Command, ANameWithoutDirectoryIsLookedForInTheCurrentDirectory) {
    interpreter("here\\shell.exe");
    fs::current_path(at("here"));
    EXPECT_EQ(run("x y", {"COMSPEC=shell"}),
              record(at("here\\shell.exe"), "shell /c x y", "(unset)"));
}

// The fallback, cmd.exe here, comes from the directories of PATH, in order.
TEST_F(Win32Command, WithoutAUsableComspecTheFallbackIsFoundOnPath) {
    interpreter("first\\cmd.exe");
    interpreter("second\\cmd.exe");
    const std::string path = "PATH=" + at("missing") + ";" + at("first") + ";" + at("second");
    const std::vector<std::string> comspecs = {
        "",                                // unset
        "COMSPEC=" + at("missing.exe"),    // no such file
        "COMSPEC=" + at("missing\\shell"), // no such directory
    };
    for (const std::string& comspec : comspecs) {
        std::vector<std::string> variables = {path, "QUORLAP_MARK=fallback"};
        if (!comspec.empty()) variables.push_back(comspec);
        EXPECT_EQ(run("ver", variables), record(at("first\\cmd.exe"), "cmd.exe /c ver", "fallback"))
            << comspec;
    }
}

TEST_F(Win32Command, TheRealFallbackRunsTheText) {
    EXPECT_EQ(run("echo hi", {"PATH=" + system_directory()}), "hi\r\n");
}

TEST_F(Win32Command, TheFallbackIsNeverTakenFromTheCurrentDirectory) {
    interpreter("here\\cmd.exe");
    interpreter("path\\cmd.exe");
    fs::current_path(at("here"));
    // An empty entry would stand for the current directory.
    EXPECT_EQ(run("ver", {"PATH=;" + at("path") + ";"}),
              record(at("path\\cmd.exe"), "cmd.exe /c ver", "(unset)"));
    EXPECT_EQ(run("ver", {"PATH=;;"}), "");
    EXPECT_EQ(run("ver", {}), "");
}

// Only a missing or forbidden COMSPEC falls back; a file that exists but
// will not start, or a folder, runs nothing.
TEST_F(Win32Command, AComspecThatWillNotStartRunsNothing) {
    interpreter("path\\cmd.exe");
    std::ofstream(at("broken.exe")) << "not a program";
    EXPECT_EQ(run("ver", {"COMSPEC=" + at("broken.exe"), "PATH=" + at("path")}), "");
    EXPECT_EQ(run("ver", {"COMSPEC=" + at("path"), "PATH=" + at("path")}), "");
}

} // namespace
} // namespace quorlap::platform::testing
