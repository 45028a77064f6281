/*
 * Classifies descriptors 0 to 2 with fstat and isatty and keeps the answers in one table, which
 * handle_kind and posix::handle_entry read; classify_standard_handles must run first, or they see
 * only the initial character-device entries.
 */
#include "platform/posix/handle_table.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlap::platform {
namespace {

posix::HandleEntry table[3] = {
    {false, HandleKind::character_device, false},
    {false, HandleKind::character_device, false},
    {false, HandleKind::character_device, false},
};

HandleKind kind_of(const struct stat& status) {
    if (S_ISCHR(status.st_mode)) return HandleKind::character_device;
    // Sockets count as pipes; whatever remains, a directory or block device included, counts as a
    // disk file.
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return HandleKind::pipe;
    return HandleKind::disk_file;
}

} // namespace

// The index is not checked: callers must keep it within 0 to 2.
posix::HandleEntry& posix::handle_entry(int handle) {
    return table[handle];
}

bool classify_standard_handles() {
    // A reader that goes away must end in a failed write, not in a signal.
    std::signal(SIGPIPE, SIG_IGN);
    for (int handle = 0; handle < 3; ++handle) {
        struct stat status {};
        if (fstat(handle, &status) == 0) {
            table[handle] = {true, kind_of(status), isatty(handle) == 1};
        } else {
            table[handle] = {false, HandleKind::character_device, false};
        }
    }
    return true;
}

HandleKind handle_kind(int handle) {
    if (handle < 0 || handle > 2) return HandleKind::character_device;
    return table[handle].kind;
}

} // namespace quorlap::platform
