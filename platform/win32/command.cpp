#include "platform/read_ahead.h"
#include "platform/win32/command_search.h"
#include "platform/win32/win32.h"

#include <cstdint>
#include <cstring>

namespace quorlap::platform {
namespace {

enum class Start : std::uint8_t { ran, missing_or_denied, failed };

// The array as the block that CreateProcessA takes: the strings one after
// the other, each with its NUL, and one more NUL at the end.
char* environment_for_child(const char* const* environment) {
    std::size_t size = 2;
    for (const char* const* entry = environment; *entry != nullptr; ++entry) {
        size += std::strlen(*entry) + 1;
    }
    auto* block = static_cast<char*>(allocate(size));
    if (block == nullptr) return nullptr;
    char* at = block;
    for (const char* const* entry = environment; *entry != nullptr; ++entry) {
        const std::size_t length = std::strlen(*entry) + 1;
        std::memcpy(at, *entry, length);
        at += length;
    }
    at[0] = '\0';
    at[1] = '\0';
    return block;
}

bool missing_or_denied(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_ACCESS_DENIED:
        return true;
    default:
        return false;
    }
}

// Starts program with the command line "<name> /c <text>" and waits for it.
Start run_and_wait(const char* program, const char* name, const char* text, char* environment) {
    const std::size_t name_length = std::strlen(name);
    const std::size_t text_length = std::strlen(text);
    // CreateProcessA may write into the command line it is given.
    auto* line = static_cast<char*>(allocate(name_length + 4 + text_length + 1));
    if (line == nullptr) return Start::failed;
    std::memcpy(line, name, name_length);
    std::memcpy(line + name_length, " /c ", 4);
    std::memcpy(line + name_length + 4, text, text_length + 1);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessA(program, line, nullptr, nullptr, TRUE, 0, environment,
                                        nullptr, &startup, &child);
    const DWORD error = GetLastError();
    release(line);
    if (!started) return missing_or_denied(error) ? Start::missing_or_denied : Start::failed;
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status); // the command's status changes nothing
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return Start::ran;
}

Start run_interpreter(const char* comspec, const char* text, char* environment) {
    char* program = win32::program_file(comspec);
    if (program == nullptr) return Start::failed;
    const Start start = run_and_wait(program, comspec, text, environment);
    release(program);
    return start;
}

// The fallback is looked for along PATH only, never in the current
// directory, where anyone could have left a program of that name.
void run_fallback(const char* path, const char* text, char* environment) {
    if (path == nullptr) return;
    const char* name = win32::is_nt_family() ? "cmd.exe" : "command.com";
    win32::PathDirectories directories(path);
    while (char* candidate = directories.next_candidate(name)) {
        const Start start = run_and_wait(candidate, name, text, environment);
        release(candidate);
        if (start == Start::ran) return;
    }
}

} // namespace

void run_command(const char* text, const char* const* environment) {
    static const char* const no_variables[] = {nullptr};
    const char* const* variables = environment != nullptr ? environment : no_variables;
    char* block = environment != nullptr ? environment_for_child(environment) : nullptr;
    if (environment != nullptr && block == nullptr) return;
    // The command shares standard input and must find it where the reads
    // left it.
    give_back_read_ahead();

    const char* comspec = win32::find_variable(variables, "COMSPEC");
    if (comspec == nullptr || run_interpreter(comspec, text, block) == Start::missing_or_denied) {
        run_fallback(win32::find_variable(variables, "PATH"), text, block);
    }
    release(block);
}

} // namespace quorlap::platform
