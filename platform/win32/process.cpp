#include "platform/read_ahead.h"
#include "platform/win32/win32.h"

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
bool is_nt_family() {
    if (!version_known) win32::record_platform_version();
    return (platform_version & 0x80000000u) == 0;
}

const char* command_line() {
    return GetCommandLineA();
}

const char* environment_block() {
    return GetEnvironmentStrings();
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
