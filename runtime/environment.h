// What start-up copies from the process: the argument list split from the
// command line, and the environment.
#pragma once

namespace quorlap::runtime {

// Splits the command line into the argument list: arguments are separated
// by blanks and tabs; quotation marks group blanks into an argument; 2n
// backslashes before a quotation mark stand for n backslashes, 2n + 1 for n
// and a literal mark; other backslashes are literal. False when the list's
// storage cannot be had. Replaces an earlier list.
bool build_argument_list(const char* command_line);

int argument_count();
// argument_count() arguments, then nullptr.
const char* const* argument_list();

// Builds the environment copy from a block of NUL-terminated strings ended
// by an empty one, leaving out entries that begin with "=". False when the
// array or a string cannot be stored. Replaces an earlier copy.
bool build_environment(const char* block);

// A null-terminated array of "NAME=value" strings; empty until start-up has
// built it.
const char* const* environment();

} // namespace quorlap::runtime
