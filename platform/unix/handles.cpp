/*
 * Records what stands behind each standard handle, so that later questions are answered from a
 * table without asking the kernel again. classify_standard_handles fills the table; handle_kind
 * reads it through handle_entry, which gives the shared unclassified entry until the table exists
 * or when the number is no standard handle.
 */
#include "platform/unix/handle_table.h"
#include "platform/unix/kernel.h"
#include "platform/unix/start_signals.h"

namespace quorlap::platform {

unix_like::HandleEntry* unix_like::detail::handle_table = nullptr;
unix_like::HandleEntry unix_like::detail::unclassified_handle{false, HandleKind::character_device,
                                                              false};

namespace {

using unix_like::detail::handle_table;
using unix_like::detail::unclassified_handle;

HandleKind kind_of(unsigned mode) {
    unsigned type = mode & kernel::file_type_bits;
    if (type == kernel::character_device_type) return HandleKind::character_device;
    if (type == kernel::fifo_type || type == kernel::socket_type) return HandleKind::pipe;
    // Whatever is left counts as a disk file, a directory or block device included.
    return HandleKind::disk_file;
}

bool is_terminal(int fd) {
    kernel::TerminalSettings settings{};
    // The settings themselves are dropped; only whether the kernel can give them counts.
    return kernel::terminal_settings(fd, &settings) == 0;
}

} // namespace

bool classify_standard_handles() {
    // A reader that goes away, or a file that reaches its size limit, must
    // end in a failed write, not in a signal.
    unix_like::set_kept_signal_action(kernel::broken_pipe_signal, kernel::ignore_action);
    unix_like::set_kept_signal_action(kernel::file_size_signal, kernel::ignore_action);
    // A repeated call refills the table it already has.
    if (handle_table == nullptr) {
        handle_table = static_cast<unix_like::HandleEntry*>(
            allocate(sizeof(unix_like::HandleEntry) * standard_handle_count));
        // The table stays null here, so lookups still work, but the two signals are already
        // ignored.
        if (handle_table == nullptr) return false;
    }
    for (int handle = 0; handle < standard_handle_count; ++handle) {
        unsigned mode = 0;
        if (kernel::file_mode(handle, &mode) == 0) {
            // Only a character device can be a terminal.
            HandleKind kind = kind_of(mode);
            handle_table[handle] = {true, kind,
                                    kind == HandleKind::character_device && is_terminal(handle)};
        } else {
            // A descriptor that cannot be queried, such as a closed one, is recorded as not
            // present and does not fail the call.
            handle_table[handle] = unclassified_handle;
        }
    }
    return true;
}

HandleKind handle_kind(int handle) {
    return unix_like::handle_entry(handle).kind;
}

} // namespace quorlap::platform
