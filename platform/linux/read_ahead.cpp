#include "platform/read_ahead.h"

#include <cerrno>
#include <unistd.h>

namespace quorlap::platform {

// Only a file keeps its bytes for whoever reads next and can have its
// offset put back; pipes, terminals and devices are read as asked. The kind
// is the one start-up found.
bool standard_input_is_seekable_file() {
    return handle_kind(standard_input) == HandleKind::disk_file &&
           lseek(standard_input, 0, SEEK_CUR) >= 0;
}

ReadResult read_standard_input_file(void* into, std::size_t capacity) {
    ssize_t got;
    do {
        got = read(standard_input, into, capacity);
    } while (got < 0 && errno == EINTR);
    if (got > 0) return {static_cast<std::size_t>(got), ReadOutcome::data};
    return {0, got == 0 ? ReadOutcome::end_of_input : ReadOutcome::failure};
}

void move_standard_input_back(std::size_t count) {
    lseek(standard_input, -static_cast<off_t>(count), SEEK_CUR);
}

} // namespace quorlap::platform
