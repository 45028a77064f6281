// What start-up copies from the process: the argument list from the command
// line, and the environment.
#pragma once

#include "platform/platform.h"

namespace quorlap::runtime {

// Builds the argument list from the command line: the arguments it holds
// already apart, or those split from its one line. Arguments are separated
// by blanks and tabs; quotation marks group blanks into an argument; 2n
// backslashes before a quotation mark stand for n backslashes, 2n + 1 for n
// and a literal mark; other backslashes are literal. False when the list's
// storage cannot be had. Replaces an earlier list.
bool build_argument_list(const platform::CommandLine& command_line);

int argument_count();
// argument_count() arguments, then nullptr.
const char* const* argument_list();

// Builds the environment copy from the block's strings, leaving out entries
// that begin with "=". False when the array or a string cannot be stored.
// Replaces an earlier copy.
bool build_environment(const platform::StartupStrings& block);

// A null-terminated array of "NAME=value" strings; empty until start-up has
// built it.
const char* const* environment();

} // namespace quorlap::runtime
