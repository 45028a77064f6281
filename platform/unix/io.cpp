#include "platform/read_ahead.h"
#include "platform/typed_line.h"
#include "platform/unix/handle_table.h"
#include "platform/unix/kernel.h"

namespace quorlap::platform {
namespace {

// A wait without a time limit, made again when a signal interrupts it: the
// kernel's answer, or the error number negated.
long poll_waiting(kernel::PollFd& wanted) {
    for (;;) {
        long result = kernel::poll_forever(&wanted, 1);
        if (result != -EINTR) return result;
    }
}

// A descriptor left non-blocking by whoever started the program is waited
// on until it is ready, so that input that comes later, or output that a
// slow reader takes later, is not taken for a failure. False when the wait
// itself fails.
bool wait_until_ready(int fd, short events) {
    kernel::PollFd wanted{fd, events, 0};
    return poll_waiting(wanted) >= 0;
}

bool would_block(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// One read, from the answer got of its first try on: an interrupted read
// is made again. A failure is the error number negated.
long go_on_reading(int fd, void* buffer, std::size_t capacity, long got) {
    for (;;) {
        if (got >= 0) return got;
        if (got != -EINTR &&
            (!would_block(kernel::error_of(got)) || !wait_until_ready(fd, kernel::poll_in))) {
            return got;
        }
        got = kernel::read(fd, buffer, capacity);
    }
}

long read_waiting(int fd, void* buffer, std::size_t capacity) {
    return go_on_reading(fd, buffer, capacity, kernel::read(fd, buffer, capacity));
}

// A terminal delivers a typed line ending in LF; the console this program
// was made for delivers it ending in CR LF, and the record rules (the
// 130-character limit, the pause's "n - 2") count on that. So a terminal
// line is read whole, presented ending in CR LF, and handed out in pieces.
// Ctrl-D inside a line hands over the text typed so far without an LF; the
// line then goes on until Enter or a Ctrl-D on its own and gets its CR LF
// like any other, since readers take the last two bytes for the line end.
constinit TypedLine terminal_line;

// Without line editing (ICANON off) a read returns whatever has been typed,
// several lines or part of one, so the line is read a byte at a time up to
// its end: Enter is an LF, or a CR where ICRNL does not turn it into one.
// The terminal's own mode is asked at each line, since a command may have
// changed it.
struct TerminalMode {
    bool line_editing;
    LineEnd end;
};

TerminalMode terminal_mode(int fd) {
    kernel::TerminalSettings settings{};
    if (kernel::terminal_settings(fd, &settings) != 0) return {true, LineEnd::line_feed};
    if ((settings.local_modes & kernel::line_editing) != 0) return {true, LineEnd::line_feed};
    return {false, (settings.input_modes & kernel::carriage_return_as_line_feed) != 0
                       ? LineEnd::line_feed
                       : LineEnd::cr_or_line_feed};
}

// One byte of a terminal without line editing. A read that returns nothing
// there is no end of input (VMIN 0 lets it return at once, or after VTIME):
// the terminal is waited on until it has a byte, and only a hang-up ends the
// input. Ctrl-D and DEL are bytes like any other.
long read_key(int fd, void* into) {
    for (;;) {
        long got = read_waiting(fd, into, 1);
        if (got != 0) return got;
        kernel::PollFd wanted{fd, kernel::poll_in, 0};
        long waited = poll_waiting(wanted);
        if (waited < 0) return waited;
        if ((wanted.returned_events & kernel::poll_ended) != 0) return 0;
    }
}

ReadOutcome read_terminal_line(int fd) {
    TerminalMode mode = terminal_mode(fd);
    return terminal_line.read(mode.end, [fd, mode](void* into, std::size_t room) {
        long got = mode.line_editing ? read_waiting(fd, into, room) : read_key(fd, into);
        if (got < 0) return ReadResult{0, ReadOutcome::failure};
        return ReadResult{static_cast<std::size_t>(got), ReadOutcome::data};
    });
}

// The file may not grow: the disk is full, the file has reached its size
// limit (the signal for that is ignored), or the user's quota is used up.
bool no_room(int error) {
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

// A descriptor opened for reading only refuses writes with EBADF, as a
// closed one does; only the first is a refusal worth reporting.
bool opened_read_only(int fd) {
    long flags = kernel::fcntl(fd, kernel::get_status_flags);
    return flags >= 0 && (flags & kernel::access_mode_bits) == kernel::read_only;
}

bool is_terminal(int handle) {
    return unix_like::handle_entry(handle).terminal; // false beyond the standard handles
}

// Carries on from a first write that did not take every byte: put is its
// result (a failure is the error number negated).
[[gnu::noinline]] WriteResult finish_write(int handle, const char* bytes, std::size_t count,
                                           long put) {
    std::size_t transferred = 0;
    for (;;) {
        if (put > 0) {
            transferred += static_cast<std::size_t>(put);
            if (transferred == count) return {transferred, WriteOutcome::written};
        } else {
            int error = kernel::error_of(put);
            bool again = error == EINTR ||
                         (would_block(error) && wait_until_ready(handle, kernel::poll_out));
            if (!again) {
                if (put == 0 || no_room(error)) return {transferred, WriteOutcome::device_full};
                if (error == EACCES || error == EPERM ||
                    (error == EBADF && opened_read_only(handle))) {
                    return {transferred, WriteOutcome::access_denied};
                }
                return {transferred, WriteOutcome::unreported_failure};
            }
        }
        put = kernel::write(handle, bytes + transferred, count - transferred);
    }
}

// The file may be written or changed by the write (the same file on both
// handles, or a writer waited for): nothing read ahead is held. Apart, so
// that the usual write saves no registers for a call.
[[gnu::noinline]] WriteResult write_giving_back(int handle, const void* bytes, std::size_t count) {
    give_back_read_ahead();
    return write_bytes(handle, bytes, count);
}

// A read that was not the usual one that brought bytes: got is its result.
[[gnu::noinline]] ReadResult finish_read(int handle, void* buffer, std::size_t capacity, long got) {
    got = go_on_reading(handle, buffer, capacity, got);
    if (got > 0) return {static_cast<std::size_t>(got), ReadOutcome::data};
    if (got == 0 || got == -EPIPE || got == -ECONNRESET) return {0, ReadOutcome::end_of_input};
    return {0, ReadOutcome::failure};
}

[[gnu::noinline]] ReadResult read_from_terminal(int handle, void* buffer, std::size_t capacity) {
    if (terminal_line.used_up()) {
        ReadOutcome outcome = read_terminal_line(handle);
        if (outcome != ReadOutcome::data) return {0, outcome};
    }
    return terminal_line.hand_out(buffer, capacity);
}

} // namespace

// Nearly every write takes all of its bytes at once; only the rest needs
// the loop.
WriteResult write_bytes(int handle, const void* bytes, std::size_t count) {
    if (standard_input_read_ahead.holds()) return write_giving_back(handle, bytes, count);
    if (count == 0) return {0, WriteOutcome::written};
    long put = kernel::write(handle, bytes, count);
    if (put > 0 && static_cast<std::size_t>(put) == count) return {count, WriteOutcome::written};
    return finish_write(handle, static_cast<const char*>(bytes), count, put);
}

// Nearly every read of a pipe or file brings bytes at once; only the rest
// needs the waiting and the outcomes.
ReadResult read_bytes(int handle, void* buffer, std::size_t capacity) {
    if (capacity == 0) return {0, ReadOutcome::data};
    if (is_terminal(handle)) return read_from_terminal(handle, buffer, capacity);
    long got = kernel::read(handle, buffer, capacity);
    if (got > 0) return {static_cast<std::size_t>(got), ReadOutcome::data};
    return finish_read(handle, buffer, capacity, got);
}

} // namespace quorlap::platform
