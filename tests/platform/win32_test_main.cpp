// GoogleTest's main, unless the program was started as one of its own
// child processes.
#include "tests/platform/win32_child.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quorlap::platform::testing {

std::int64_t run_self(const std::string& mode, const std::string& argument,
                      win32::testing::Child child) {
    child.program = win32::testing::module_file_name();
    // The quotes keep a path with spaces one argument; mode and argument go unquoted, so each must
    // be a single word, or main would not count four arguments and would run the whole test suite
    // in the child.
    child.command_line = "\"" + child.program + "\" --child " + mode + " " + argument;
    return win32::testing::run_child(child);
}

} // namespace quorlap::platform::testing

int main(int argc, char** argv) {
    using namespace quorlap::platform::testing;
    // A child ends within this block: an unknown mode gives status 2 and never reaches the tests.
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "kinds") == 0) report_handle_kinds();
        using quorlap::platform::win32::testing::run_on_system_thread;
        if (std::strcmp(argv[2], "trap") == 0) run_on_system_thread(take_fp_trap, argv[3]);
        if (std::strcmp(argv[2], "raise") == 0) run_on_system_thread(raise_other, argv[3]);
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
