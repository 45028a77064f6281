// What the Unix-like systems' entry point receives and the platform layer keeps: the
// process's arguments, from which command_line is built.
#pragma once

namespace quorlap::platform::unix_like {

// Keeps argv (argc entries) for command_line; forgets a line built earlier.
void keep_process_arguments(int argc, const char* const* argv);

} // namespace quorlap::platform::unix_like
