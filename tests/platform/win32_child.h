// This test program run again as a child process, in one of the modes below,
// for what only a fresh process can show.
#pragma once

#include "platform/win32/testing.h"

#include <cstdint>
#include <string>

namespace quorlap::platform::testing {

// Child modes; each ends the process with a status that tells the result.
[[noreturn]] void report_handle_kinds();          // "kinds"
[[noreturn]] void take_fp_trap(const char* kind); // "trap <kind>"
[[noreturn]] void raise_other(const char* which); // "raise <which>"

// Runs this program as "<self> --child <mode> <argument>" with the handles,
// environment and passed handle table in child; returns its exit status.
std::int64_t run_self(const std::string& mode, const std::string& argument,
                      win32::testing::Child child = {});

} // namespace quorlap::platform::testing
