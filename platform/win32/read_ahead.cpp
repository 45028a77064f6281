#include "platform/win32/read_ahead.h"

#include "platform/read_ahead_buffer.h"
#include "platform/win32/win32.h"

namespace quorlap::platform {
namespace {

// The test build that compares against reads of the file itself has it out.
#ifdef QUORLAP_NO_READ_AHEAD
constexpr bool read_ahead_built = false;
#else
constexpr bool read_ahead_built = true;
#endif

enum class Mode : std::uint8_t { undecided, ahead, direct };

Mode mode = Mode::undecided;
ReadAheadBuffer buffer;

// Only a disk file keeps its bytes for whoever reads next and can have its
// pointer put back; pipes and character devices are read as asked.
bool reads_ahead(int handle) {
    if (handle != standard_input) return false;
    if (mode == Mode::undecided) {
        HANDLE native = win32::native_handle(handle);
        LARGE_INTEGER zero{};
        LARGE_INTEGER at{};
        bool seekable = native != nullptr && handle_kind(handle) == HandleKind::disk_file &&
                        SetFilePointerEx(native, zero, &at, FILE_CURRENT) != 0;
        mode = read_ahead_built && seekable ? Mode::ahead : Mode::direct;
    }
    return mode == Mode::ahead;
}

ReadResult file_read(void* into, std::size_t capacity) {
    DWORD got = 0;
    // capacity is at most a block, well within a DWORD.
    if (!ReadFile(win32::native_handle(standard_input), into, static_cast<DWORD>(capacity), &got,
                  nullptr)) {
        return {0, ReadOutcome::failure};
    }
    if (got == 0) return {0, ReadOutcome::end_of_input};
    return {got, ReadOutcome::data};
}

} // namespace

bool win32::read_ahead(int handle, void* into, std::size_t capacity, ReadResult& result) {
    if (!reads_ahead(handle)) return false;
    result = buffer.read(into, capacity, file_read);
    return true;
}

void win32::give_back_read_ahead() {
    if (mode != Mode::ahead) return;
    std::size_t unused = buffer.drop();
    if (unused == 0) return;
    LARGE_INTEGER back{};
    back.QuadPart = -static_cast<LONGLONG>(unused);
    // Nothing can be done should it fail; the pointer then stays ahead.
    SetFilePointerEx(win32::native_handle(standard_input), back, nullptr, FILE_CURRENT);
}

BufferedInput buffered_input(int handle) {
    if (handle != standard_input || mode != Mode::ahead) return {nullptr, 0};
    return buffer.unread();
}

void take_buffered_input(int handle, std::size_t count) {
    if (handle == standard_input && mode == Mode::ahead) buffer.take(count);
}

} // namespace quorlap::platform
