#include "platform/read_ahead.h"
#include "platform/typed_line.h"
#include "platform/win32/win32.h"

namespace quorlap::platform {
namespace {

// ReadFile and WriteFile take a DWORD count; larger requests go in pieces.
constexpr std::size_t largest_transfer = 0x40000000;

DWORD piece(std::size_t count) {
    return static_cast<DWORD>(count < largest_transfer ? count : largest_transfer);
}

// A pipe whose other end has gone: Windows and Wine name it differently.
bool pipe_gone(DWORD error) {
    return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ||
           error == ERROR_PIPE_NOT_CONNECTED;
}

ReadResult read_once(HANDLE native, void* buffer, std::size_t capacity) {
    DWORD got = 0;
    if (!ReadFile(native, buffer, piece(capacity), &got, nullptr)) {
        return {0, pipe_gone(GetLastError()) ? ReadOutcome::end_of_input : ReadOutcome::failure};
    }
    if (got == 0) return {0, ReadOutcome::end_of_input};
    return {got, ReadOutcome::data};
}

// A console in line mode gives one typed line, ending in CR LF, per read;
// what a read has no room for waits in the console for the next read, or
// for whatever reads the console after this program. Out of line mode a
// read gives whatever keys have come, part of a line or several, Enter as a
// CR. So the line is read whole (a key at a time out of line mode, the rest
// of one longer than the buffer read and dropped) and handed out in pieces
// of the size each read asks for, as a console in line mode would have
// given them. The mode is asked at each line, since a command may change it.
constinit TypedLine console_line;

bool is_console(HANDLE native, DWORD& mode) {
    return handle_kind(standard_input) == HandleKind::character_device &&
           GetConsoleMode(native, &mode);
}

ReadOutcome read_console_line(HANDLE native, DWORD mode) {
    if ((mode & ENABLE_LINE_INPUT) != 0) {
        return console_line.read(LineEnd::cr_lf, [native](void* into, std::size_t room) {
            return read_once(native, into, room);
        });
    }
    return console_line.read(LineEnd::cr_or_line_feed, [native](void* into, std::size_t) {
        return read_once(native, into, 1);
    });
}

} // namespace

WriteResult write_bytes(int handle, const void* bytes, std::size_t count) {
    // The file may be written or changed by the write (the same file on
    // both handles, or a writer waited for): nothing read ahead is held.
    give_back_read_ahead_held();
    HANDLE native = win32::native_handle(handle);
    if (native == nullptr) return {0, WriteOutcome::unreported_failure};
    const auto* next = static_cast<const char*>(bytes);
    std::size_t transferred = 0;
    while (transferred < count) {
        DWORD put = 0;
        if (WriteFile(native, next + transferred, piece(count - transferred), &put, nullptr)) {
            if (put == 0) return {transferred, WriteOutcome::device_full};
            transferred += put;
            continue;
        }
        // Part of a failed request may still have gone out.
        transferred += put;
        switch (GetLastError()) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return {transferred, WriteOutcome::device_full};
        case ERROR_ACCESS_DENIED:
        case ERROR_LOCK_VIOLATION:
            return {transferred, WriteOutcome::access_denied};
        default:
            return {transferred, WriteOutcome::unreported_failure};
        }
    }
    return {transferred, WriteOutcome::written};
}

ReadResult read_bytes(int handle, void* buffer, std::size_t capacity) {
    if (capacity == 0) return {0, ReadOutcome::data};
    HANDLE native = win32::native_handle(handle);
    if (native == nullptr) return {0, ReadOutcome::failure};
    if (handle == standard_input) {
        DWORD mode = 0;
        if (console_line.used_up() && is_console(native, mode)) {
            ReadOutcome outcome = read_console_line(native, mode);
            if (outcome != ReadOutcome::data) return {0, outcome};
        }
        if (!console_line.used_up()) return console_line.hand_out(buffer, capacity);
    }
    return read_once(native, buffer, capacity);
}

} // namespace quorlap::platform
