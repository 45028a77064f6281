#include "platform/read_ahead.h"

#include "platform/unix/kernel.h"

namespace quorlap::platform {

// Only a file keeps its bytes for whoever reads next and can have its
// offset put back; pipes, terminals and devices are read as asked. The kind
// is the one start-up found.
bool standard_input_is_seekable_file() {
    return handle_kind(standard_input) == HandleKind::disk_file &&
           kernel::lseek(standard_input, 0, kernel::seek_current) >= 0;
}

ReadResult read_standard_input_file(void* into, std::size_t capacity) {
    long got;
    do {
        got = kernel::read(standard_input, into, capacity);
    } while (got == -EINTR);
    if (got > 0) return {static_cast<std::size_t>(got), ReadOutcome::data};
    return {0, got == 0 ? ReadOutcome::end_of_input : ReadOutcome::failure};
}

void move_standard_input_back(std::size_t count) {
    kernel::lseek(standard_input, -static_cast<long>(count), kernel::seek_current);
}

} // namespace quorlap::platform
