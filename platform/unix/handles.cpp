#include "platform/linux/handle_table.h"
#include "platform/linux/kernel.h"

namespace quorlap::platform {
namespace {

// Comes from the heap, like all of the program's storage, so that start-up
// can fail for want of it.
posix::HandleEntry* table = nullptr;

// What an unclassified or missing handle counts as.
posix::HandleEntry unclassified{false, HandleKind::character_device, false};

HandleKind kind_of(unsigned mode) {
    unsigned type = mode & kernel::file_type_bits;
    if (type == kernel::character_device_type) return HandleKind::character_device;
    if (type == kernel::fifo_type || type == kernel::socket_type) return HandleKind::pipe;
    return HandleKind::disk_file;
}

bool is_terminal(int fd) {
    kernel::TerminalSettings settings{};
    return kernel::terminal_settings(fd, &settings) == 0;
}

} // namespace

posix::HandleEntry& posix::handle_entry(int handle) {
    if (table == nullptr || !is_standard_handle(handle)) return unclassified;
    return table[handle];
}

bool classify_standard_handles() {
    // A reader that goes away, or a file that reaches its size limit, must
    // end in a failed write, not in a signal.
    kernel::ignore_or_default(kernel::broken_pipe_signal, true);
    kernel::ignore_or_default(kernel::file_size_signal, true);
    if (table == nullptr) {
        table = static_cast<posix::HandleEntry*>(
            allocate(sizeof(posix::HandleEntry) * standard_handle_count));
        if (table == nullptr) return false;
    }
    for (int handle = 0; handle < standard_handle_count; ++handle) {
        unsigned mode = 0;
        if (kernel::file_mode(handle, &mode) == 0) {
            // Only a character device can be a terminal.
            HandleKind kind = kind_of(mode);
            table[handle] = {true, kind,
                             kind == HandleKind::character_device && is_terminal(handle)};
        } else {
            table[handle] = unclassified;
        }
    }
    return true;
}

HandleKind handle_kind(int handle) {
    return posix::handle_entry(handle).kind;
}

} // namespace quorlap::platform
