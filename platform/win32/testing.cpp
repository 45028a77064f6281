/*
 * Wraps the Windows calls that tests need to prepare files, pipes and standard handles, run child
 * processes and raise exceptions. The functions that open something give nullptr on failure, while
 * run_child takes nullptr to mean this process's own standard handle, so a test must check a
 * handle before passing it on. A handle reaches a child only if it was opened as inheritable.
 */
#include "platform/win32/testing.h"

#include "platform/win32/win32.h"

namespace quorlap::platform::win32::testing {
namespace {

// Null attributes make a handle that children do not inherit.
SECURITY_ATTRIBUTES* attributes(bool inheritable) {
    static SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return inheritable ? &inherit : nullptr;
}

// CreateFileA reports failure as INVALID_HANDLE_VALUE, not as null.
Handle checked(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// Only nullptr is replaced: invalid_handle goes through, so a child can be started with an
// unusable standard handle.
HANDLE or_own(Handle handle, DWORD which) {
    return handle != nullptr ? handle : GetStdHandle(which);
}

} // namespace

const Handle invalid_handle = INVALID_HANDLE_VALUE;

bool running_under_wine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

Handle create_file(const std::string& path, bool inheritable) {
    return checked(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, attributes(inheritable),
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

Handle open_file(const std::string& path, bool for_writing, bool inheritable) {
    return checked(CreateFileA(path.c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, attributes(inheritable),
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Both ends are inheritable or neither is. A reader sees the end of input only once every copy of
// the write end is closed, a child's included.
Pipe create_pipe(bool inheritable) {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!CreatePipe(&read, &write, attributes(inheritable), 0)) return {nullptr, nullptr};
    return {read, write};
}

bool write_all(Handle handle, const std::string& bytes) {
    DWORD put = 0;
    return WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
           put == bytes.size();
}

void close(Handle handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

Handle null_device(bool inheritable) {
    return checked(CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, attributes(inheritable),
                               OPEN_EXISTING, 0, nullptr));
}

// The number is not checked and must be 0 to 2. The platform layer's own table keeps the earlier
// handle until classify_standard_handles runs again.
Handle swap_standard_handle(int number, Handle handle) {
    static const DWORD standard[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE previous = GetStdHandle(standard[number]);
    SetStdHandle(standard[number], handle);
    return previous;
}

std::string module_file_name() {
    char name[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
    return std::string(name, length);
}

// For example, /tmp/a becomes Z:\tmp\a here.
std::string windows_path(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string converted = "Z:" + path;
    for (char& c : converted) {
        if (c == '/') c = '\\';
    }
    return converted;
}

// The 64-bit result keeps -1 apart from an exit status of 0xFFFFFFFF, which comes back as
// 4294967295.
std::int64_t run_child(const Child& child) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = or_own(child.input, STD_INPUT_HANDLE);
    startup.hStdOutput = or_own(child.output, STD_OUTPUT_HANDLE);
    startup.hStdError = or_own(child.error, STD_ERROR_HANDLE);
    // This is the block that take_over_passed_handles reads in the child.
    startup.cbReserved2 = child.passed_table_size;
    startup.lpReserved2 = static_cast<BYTE*>(const_cast<void*>(child.passed_table));
    // CreateProcessA takes the command line as a writable buffer, hence the copy.
    std::string line = child.command_line;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(child.program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                        const_cast<char*>(child.environment), nullptr, &startup, &process)) {
        return -1;
    }
    // The exit status is final only after this wait. A child that fills a pipe nobody is reading
    // would never end, so its output must fit or be drained elsewhere.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

void raise_exception(std::uint32_t code) {
    RaiseException(code, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ExitProcess(0xDEAD); // not reached: the exception does not come back
}

namespace {

struct ThreadCall {
    void (*body)(const char*);
    const char* argument;
};

DWORD WINAPI start_thread_call(void* given) {
    const ThreadCall& call = *static_cast<const ThreadCall*>(given);
    call.body(call.argument);
    return 0;
}

} // namespace

// The call record lives on this stack frame and the thread reads it through a pointer, so the wait
// must come before the return.
void run_on_system_thread(void (*body)(const char*), const char* argument) {
    ThreadCall call{body, argument};
    HANDLE thread = CreateThread(nullptr, 0, start_thread_call, &call, 0, nullptr);
    if (thread == nullptr) return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

void sleep_milliseconds(unsigned milliseconds) {
    Sleep(milliseconds);
}

} // namespace quorlap::platform::win32::testing
