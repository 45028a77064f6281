#include "platform/read_ahead.h"
#include "platform/win32/win32.h"

namespace quorlap::platform {

// Only a disk file keeps its bytes for whoever reads next and can have its
// pointer put back; pipes and character devices are read as asked.
bool standard_input_is_seekable_file() {
    HANDLE native = win32::native_handle(standard_input);
    LARGE_INTEGER zero{};
    LARGE_INTEGER at{};
    return native != nullptr && handle_kind(standard_input) == HandleKind::disk_file &&
           SetFilePointerEx(native, zero, &at, FILE_CURRENT) != 0;
}

ReadResult read_standard_input_file(void* into, std::size_t capacity) {
    DWORD got = 0;
    // capacity is at most a block, well within a DWORD.
    if (!ReadFile(win32::native_handle(standard_input), into, static_cast<DWORD>(capacity), &got,
                  nullptr)) {
        return {0, ReadOutcome::failure};
    }
    if (got == 0) return {0, ReadOutcome::end_of_input};
    return {got, ReadOutcome::data};
}

void move_standard_input_back(std::size_t count) {
    LARGE_INTEGER back{};
    back.QuadPart = -static_cast<LONGLONG>(count);
    SetFilePointerEx(win32::native_handle(standard_input), back, nullptr, FILE_CURRENT);
}

} // namespace quorlap::platform
