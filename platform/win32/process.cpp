#include "platform/read_ahead.h"
#include "platform/win32/win32.h"

#include <cstring>

namespace quorlap::platform {
namespace {

DWORD platform_version = 0;
bool version_known = false;

} // namespace

void win32::record_platform_version() {
    platform_version = GetVersion();
    version_known = true;
}

// The high bit of the version is set on the older family only.
bool win32::is_nt_family() {
    if (!version_known) win32::record_platform_version();
    return (platform_version & 0x80000000u) == 0;
}

CommandLine command_line() {
    const char* line = GetCommandLineA();
    if (line == nullptr) return {{nullptr, 0, 0}, false};
    return {{line, std::strlen(line) + 1, 1}, false};
}

StartupStrings environment_block() {
    const char* block = GetEnvironmentStrings();
    if (block == nullptr) return {nullptr, 0, 0};
    std::size_t size = 0;
    std::size_t count = 0;
    while (block[size] != '\0') {
        size += std::strlen(block + size) + 1;
        ++count;
    }
    return {block, size, count};
}

void release_environment_block(const char* block) {
    if (block != nullptr) FreeEnvironmentStringsA(const_cast<char*>(block));
}

[[noreturn]] void exit_process(int status) {
    // Whoever reads standard input next finds it where the reads left it.
    give_back_read_ahead();
    ExitProcess(static_cast<UINT>(status));
}

} // namespace quorlap::platform
