// Windows services for the tests of this layer, so that the tests need no
// <windows.h> of their own. Not part of the program.
#pragma once

#include <cstdint>
#include <string>

namespace quorlap::platform::win32::testing {

using Handle = void*; // a HANDLE

bool running_under_wine();

// Files and pipes; inheritable handles reach the processes started later.
Handle create_file(const std::string& path, bool inheritable); // read and write, emptied
Handle open_file(const std::string& path, bool for_writing, bool inheritable = false);
struct Pipe {
    Handle read;
    Handle write;
};
Pipe create_pipe(bool inheritable);
bool write_all(Handle handle, const std::string& bytes);
void close(Handle handle);
Handle null_device(bool inheritable); // NUL
extern const Handle invalid_handle;   // INVALID_HANDLE_VALUE

// Puts handle in place of standard handle number (0, 1, 2); returns the
// one that was there.
Handle swap_standard_handle(int number, Handle handle);

// This test program's own file name.
std::string module_file_name();

// A Unix path as Wine sees it (Z:\...); other paths unchanged.
std::string windows_path(const std::string& path);

struct Child {
    std::string program;
    std::string command_line;
    Handle input = nullptr; // nullptr: this process's own standard handle
    Handle output = nullptr;
    Handle error = nullptr;
    const char* environment = nullptr; // a block; nullptr: this process's
    // The handle table a parent may pass in the start-up information.
    const void* passed_table = nullptr;
    std::uint16_t passed_table_size = 0;
};
// Runs the child to its end; its exit status, or -1 when it cannot start.
std::int64_t run_child(const Child& child);

[[noreturn]] void raise_exception(std::uint32_t code);

// Runs body(argument) on a thread that the system alone starts, so that no
// frame of the compiler's run-time lies between an exception it takes and
// the platform's last frame, as in the program, which has none (the one
// that run-time puts around main and its threads resumes a register-stack
// fault on x86-64). Returns once the thread has ended.
void run_on_system_thread(void (*body)(const char*), const char* argument);
void sleep_milliseconds(unsigned milliseconds);

} // namespace quorlap::platform::win32::testing
