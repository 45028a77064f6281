#include "platform/read_ahead.h"

#include <cerrno>
#include <unistd.h>

namespace quorlap::platform {
namespace {

// Only a file keeps its bytes for whoever reads next and can have its
// offset put back; pipes, terminals and devices are read as asked. The kind
// is the one start-up found.
bool seekable_file() {
    return handle_kind(standard_input) == HandleKind::disk_file &&
           lseek(standard_input, 0, SEEK_CUR) >= 0;
}

ReadResult file_read(void* into, std::size_t capacity) {
    ssize_t got;
    do {
        got = read(standard_input, into, capacity);
    } while (got < 0 && errno == EINTR);
    if (got > 0) return {static_cast<std::size_t>(got), ReadOutcome::data};
    return {0, got == 0 ? ReadOutcome::end_of_input : ReadOutcome::failure};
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
    // Nothing can be done should it fail; the offset then stays ahead.
    if (unused > 0) lseek(standard_input, -static_cast<off_t>(unused), SEEK_CUR);
}

} // namespace quorlap::platform
