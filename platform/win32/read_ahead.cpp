#include "platform/read_ahead.h"
#include "platform/win32/win32.h"

namespace quorlap::platform {
namespace {

// Only a disk file keeps its bytes for whoever reads next and can have its
// pointer put back; pipes and character devices are read as asked.
bool seekable_file() {
    HANDLE native = win32::native_handle(standard_input);
    LARGE_INTEGER zero{};
    LARGE_INTEGER at{};
    return native != nullptr && handle_kind(standard_input) == HandleKind::disk_file &&
           SetFilePointerEx(native, zero, &at, FILE_CURRENT) != 0;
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

ReadResult read_bytes_ahead(int handle, void* buffer, std::size_t capacity) {
    ReadResult result{};
    if (handle == standard_input &&
        standard_input_read_ahead.serve(buffer, capacity, result, seekable_file, file_read)) {
        return result;
    }
    return read_bytes(handle, buffer, capacity);
}

void give_back_read_ahead() {
    std::size_t unused = standard_input_read_ahead.take_back();
    if (unused == 0) return;
    LARGE_INTEGER back{};
    back.QuadPart = -static_cast<LONGLONG>(unused);
    // Nothing can be done should it fail; the pointer then stays ahead.
    SetFilePointerEx(win32::native_handle(standard_input), back, nullptr, FILE_CURRENT);
}

} // namespace quorlap::platform
