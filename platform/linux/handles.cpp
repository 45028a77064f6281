#include "platform/linux/handle_table.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlap::platform {
namespace {

// Comes from the heap, like all of the program's storage, so that start-up
// can fail for want of it.
posix::HandleEntry* table = nullptr;

// What an unclassified or missing handle counts as.
posix::HandleEntry unclassified{false, HandleKind::character_device, false};

HandleKind kind_of(const struct stat& status) {
    if (S_ISCHR(status.st_mode)) return HandleKind::character_device;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return HandleKind::pipe;
    return HandleKind::disk_file;
}

} // namespace

posix::HandleEntry& posix::handle_entry(int handle) {
    if (table == nullptr || !is_standard_handle(handle)) return unclassified;
    return table[handle];
}

bool classify_standard_handles() {
    // A reader that goes away, or a file that reaches its size limit, must
    // end in a failed write, not in a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    if (table == nullptr) {
        table = static_cast<posix::HandleEntry*>(
            allocate(sizeof(posix::HandleEntry) * standard_handle_count));
        if (table == nullptr) return false;
    }
    for (int handle = 0; handle < standard_handle_count; ++handle) {
        struct stat status {};
        if (fstat(handle, &status) == 0) {
            // Only a character device can be a terminal.
            HandleKind kind = kind_of(status);
            table[handle] = {true, kind,
                             kind == HandleKind::character_device && isatty(handle) == 1};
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
