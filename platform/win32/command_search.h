// Finding the command interpreter: variables in the environment copy, the
// extensions tried on a bare program name, the directories of PATH.
#pragma once

#include <cstddef>

namespace quorlap::platform::win32 {

// The value of the variable called name (any case, as Windows spells
// names as it likes), or nullptr when the copy has none.
const char* find_variable(const char* const* environment, const char* name);

// The program file for name, in storage from platform::allocate: when the
// last component of name has no ".", the first of name + ".com", ".exe",
// ".bat", ".cmd" that exists; otherwise, or when none exists, name itself.
// nullptr when the storage cannot be had.
char* program_file(const char* name);

// Walks the directories of a PATH value. Empty entries are passed over:
// they would stand for the current directory.
class PathDirectories {
public:
    explicit PathDirectories(const char* path) : next_(path) {}
    // The next directory joined with file, in storage from
    // platform::allocate; nullptr at the end or when storage runs out.
    char* next_candidate(const char* file);

private:
    const char* next_;
};

} // namespace quorlap::platform::win32
