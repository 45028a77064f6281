/*
 * Keeps which Windows handle stands behind each standard handle number and what kind of device it
 * is. classify_standard_handles fills the table, first from the block a parent may have passed,
 * then from GetStdHandle for the numbers the block left open. native_handle and handle_kind only
 * look the answers up, so until it has run each number reads as having no handle.
 */
#include "platform/win32/win32.h"

#include <cstring>

namespace quorlap::platform {
namespace {

struct HandleEntry {
    HANDLE handle; // nullptr: none stands behind the number
    HandleKind kind;
};

HandleEntry table[standard_handle_count] = {
    {nullptr, HandleKind::character_device},
    {nullptr, HandleKind::character_device},
    {nullptr, HandleKind::character_device},
};

// A parent may pass its handle table in the start-up information's reserved
// block: a count, one flag byte per handle, then the handles themselves.
constexpr unsigned char passed_open = 0x01;
constexpr unsigned char passed_pipe = 0x08;
constexpr unsigned char passed_device = 0x40;

bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           handle != reinterpret_cast<HANDLE>(-2);
}

void take_over_passed_handles(bool taken[standard_handle_count]) {
    STARTUPINFOA info{};
    info.cb = sizeof info;
    GetStartupInfoA(&info);
    // The size check also keeps the subtraction below from wrapping round in unsigned arithmetic.
    if (info.lpReserved2 == nullptr || info.cbReserved2 < sizeof(int)) return;
    const unsigned char* block = info.lpReserved2;
    int count = 0;
    std::memcpy(&count, block, sizeof count);
    if (count <= 0) return;
    // Never read beyond the block, whatever its count says.
    const std::size_t room = (info.cbReserved2 - sizeof(int)) / (1 + sizeof(HANDLE));
    // With 8-byte handles an entry takes 9 bytes, so a 31-byte block has room for (31 - 4) / 9 = 3
    // and a count of 5 becomes 3.
    if (static_cast<std::size_t>(count) > room) count = static_cast<int>(room);
    const unsigned char* flags = block + sizeof(int);
    const unsigned char* handles = flags + count;
    for (int number = 0; number < standard_handle_count && number < count; ++number) {
        HANDLE handle = nullptr;
        // Copied out, since the handles follow the flag bytes at whatever alignment that gives.
        std::memcpy(&handle, handles + static_cast<std::size_t>(number) * sizeof(HANDLE),
                    sizeof handle);
        // A number skipped here stays untaken and is asked of GetStdHandle later.
        if ((flags[number] & passed_open) == 0 || !usable(handle)) continue;
        HandleKind kind = HandleKind::disk_file;
        // The device flag wins when both are set; with neither, the handle counts as a disk file.
        if ((flags[number] & passed_device) != 0) {
            kind = HandleKind::character_device;
        } else if ((flags[number] & passed_pipe) != 0) {
            kind = HandleKind::pipe;
        }
        table[number] = {handle, kind};
        taken[number] = true;
    }
}

HandleEntry classify(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (!usable(handle)) return {nullptr, HandleKind::character_device};
    // The remote bit is dropped first: 0x8003 becomes 0x0003, a pipe.
    switch (GetFileType(handle) & ~static_cast<DWORD>(FILE_TYPE_REMOTE)) {
    case FILE_TYPE_CHAR:
        return {handle, HandleKind::character_device};
    case FILE_TYPE_PIPE:
        return {handle, HandleKind::pipe};
    case FILE_TYPE_DISK:
        return {handle, HandleKind::disk_file};
    // An unknown type, which is also what a failed GetFileType gives, leaves the number without a
    // handle.
    default:
        return {nullptr, HandleKind::character_device};
    }
}

} // namespace

HANDLE win32::native_handle(int handle) {
    if (!is_standard_handle(handle)) return nullptr;
    return table[handle].handle;
}

bool classify_standard_handles() {
    static const DWORD standard[standard_handle_count] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE,
                                                          STD_ERROR_HANDLE};
    bool taken[standard_handle_count] = {false, false, false};
    take_over_passed_handles(taken);
    for (int number = 0; number < standard_handle_count; ++number) {
        if (!taken[number]) table[number] = classify(standard[number]);
    }
    return true;
}

HandleKind handle_kind(int handle) {
    if (!is_standard_handle(handle)) return HandleKind::character_device;
    return table[handle].kind;
}

} // namespace quorlap::platform
