#include "platform/posix/handle_table.h"
#include "platform/posix/read_ahead.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace quorlap::platform {
namespace {

// A terminal delivers a typed line ending in LF; the console this program
// was made for delivers it ending in CR LF, and the record rules (the
// 130-character limit, the pause's "n - 2") count on that. So a terminal
// line is read whole, its LF becomes CR LF, and reads hand it out in pieces.
struct TerminalLine {
    char bytes[4096 + 1];
    std::size_t length = 0;
    std::size_t taken = 0;
};

TerminalLine terminal_line;

bool read_terminal_line(int fd, ReadOutcome& outcome) {
    ssize_t got;
    do {
        got = read(fd, terminal_line.bytes, sizeof terminal_line.bytes - 1);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        outcome = ReadOutcome::failure;
        return false;
    }
    if (got == 0) {
        outcome = ReadOutcome::end_of_input;
        return false;
    }
    auto length = static_cast<std::size_t>(got);
    if (terminal_line.bytes[length - 1] == '\n') {
        terminal_line.bytes[length - 1] = '\r';
        terminal_line.bytes[length++] = '\n';
    }
    terminal_line.length = length;
    terminal_line.taken = 0;
    return true;
}

bool is_terminal(int handle) {
    return handle >= 0 && handle < 3 && posix::handle_entry(handle).terminal;
}

} // namespace

WriteResult write_bytes(int handle, const void* bytes, std::size_t count) {
    const auto* next = static_cast<const char*>(bytes);
    std::size_t transferred = 0;
    while (transferred < count) {
        ssize_t put = write(handle, next + transferred, count - transferred);
        if (put > 0) {
            transferred += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put == 0 || errno == ENOSPC) return {transferred, WriteOutcome::device_full};
        if (errno == EACCES || errno == EPERM) return {transferred, WriteOutcome::access_denied};
        return {transferred, WriteOutcome::unreported_failure};
    }
    return {transferred, WriteOutcome::written};
}

ReadResult read_bytes(int handle, void* buffer, std::size_t capacity) {
    if (capacity == 0) return {0, ReadOutcome::data};
    if (is_terminal(handle)) {
        if (terminal_line.taken == terminal_line.length) {
            ReadOutcome outcome{};
            if (!read_terminal_line(handle, outcome)) return {0, outcome};
        }
        std::size_t count = terminal_line.length - terminal_line.taken;
        if (count > capacity) count = capacity;
        std::memcpy(buffer, terminal_line.bytes + terminal_line.taken, count);
        terminal_line.taken += count;
        return {count, ReadOutcome::data};
    }
    ReadResult ahead{};
    if (posix::read_ahead(handle, buffer, capacity, ahead)) return ahead;
    ssize_t got;
    do {
        got = read(handle, buffer, capacity);
    } while (got < 0 && errno == EINTR);
    if (got > 0) return {static_cast<std::size_t>(got), ReadOutcome::data};
    if (got == 0 || errno == EPIPE || errno == ECONNRESET) return {0, ReadOutcome::end_of_input};
    return {0, ReadOutcome::failure};
}

} // namespace quorlap::platform
