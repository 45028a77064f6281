// The program on the Windows layer: start-up's control word and the trap
// that it arms, the pause's command, the bytes of a whole run.
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace os = quorlap::platform::win32::testing;

const std::string prompt = "Pause - Please enter a blank line (to continue) or a DOS command.";

struct Outcome {
    std::int64_t status;
    std::string output;
    std::string error;
};

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Runs the program with input from a file and output and error to files;
// environment is a block, or nullptr for this process's own.
Outcome run_program(const std::string& input, const char* environment = nullptr) {
    std::random_device random;
    const fs::path scratch =
        fs::temp_directory_path() / ("quorlap-run-" + std::to_string(random()));
    fs::create_directories(scratch);
    std::ofstream(scratch / "in.txt", std::ios::binary) << input;
    os::Child child;
    child.program = os::windows_path(QUORLAP_PROGRAM);
    child.command_line = "quorlap";
    child.input = os::open_file((scratch / "in.txt").string(), false, true);
    child.output = os::create_file((scratch / "out.txt").string(), true);
    child.error = os::create_file((scratch / "err.txt").string(), true);
    child.environment = environment;
    Outcome run{-1, {}, {}};
    if (child.input != nullptr && child.output != nullptr && child.error != nullptr) {
        run.status = os::run_child(child);
    }
    os::close(child.input);
    os::close(child.output);
    os::close(child.error);
    run.output = contents(scratch / "out.txt");
    run.error = contents(scratch / "err.txt");
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return run;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A radius whose base area does not fit single precision: the armed
// overflow trap ends the run before the value is shown.
TEST(Win32Program, AnOverflowingResultIsTrappedAndReported) {
    const Outcome run = run_program("1E20\r\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
    EXPECT_EQ(run.output.find("Base area="), std::string::npos) << run.output;
}

// 1E19 still fits: the trap is for overflow only, at the right threshold.
TEST(Win32Program, TheLargestRadiusThatFitsIsShown) {
    const Outcome run = run_program("1E19\r\n");
    EXPECT_EQ(run.status, 1); // the next value is missing
    EXPECT_NE(run.output.find("Base area="), std::string::npos) << run.output;
    EXPECT_NE(run.error.find("F6501"), std::string::npos) << run.error;
}

TEST(Win32Program, ACompleteRunEndsWithThePromptAndOneMoreLineEnd) {
    const Outcome run = run_program("1\r\n2\r\n3\r\n4\r\n5\r\n\r\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(ends_with(run.output, prompt + "\r\n\r\n")) << run.output;
    EXPECT_EQ(run.error, "");
}

TEST(Win32Program, ThePausesCommandRunsThroughComspec) {
    const char* comspec = std::getenv("COMSPEC");
    ASSERT_NE(comspec, nullptr);
    const std::string block = std::string("COMSPEC=") + comspec + '\0' + "SystemRoot=" +
                              fs::path(comspec).parent_path().parent_path().string() + '\0' + '\0';
    const Outcome run = run_program("1\r\n2\r\n3\r\n4\r\n5\r\necho hi\r\n", block.c_str());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(ends_with(run.output, prompt + "\r\nhi\r\n\r\n")) << run.output;
}

} // namespace
