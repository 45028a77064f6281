// What the POSIX entry point receives and the platform layer keeps: the
// process's arguments, from which command_line is built.
#pragma once

namespace quorlap::platform::posix {

// Keeps argv (argc entries) for command_line; forgets a line built earlier.
void keep_process_arguments(int argc, const char* const* argv);

} // namespace quorlap::platform::posix
