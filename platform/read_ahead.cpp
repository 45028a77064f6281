/*
 * Routes standard input through one shared block buffer and other handles straight to read_bytes.
 * Callers may also consume held bytes in place with buffered_input, then take_buffered_input.
 * Giving back drops the remainder and moves the file offset back by its size.
 */
#include "platform/read_ahead.h"

namespace quorlap::platform {

constinit StandardInputReadAhead standard_input_read_ahead;

namespace {

// Apart, so that a read of a pipe, which never reads ahead, saves no
// registers for the block's calls.
[[gnu::noinline]] ReadResult read_standard_input_ahead(void* buffer, std::size_t capacity) {
    ReadResult result{};
    // The first call can still return false here, which turns may_serve off for later reads.
    if (standard_input_read_ahead.serve(buffer, capacity, result, standard_input_is_seekable_file,
                                        read_standard_input_file)) {
        return result;
    }
    return read_bytes(standard_input, buffer, capacity);
}

} // namespace

ReadResult read_bytes_ahead(int handle, void* buffer, std::size_t capacity) {
    if (handle == standard_input && standard_input_read_ahead.may_serve()) {
        return read_standard_input_ahead(buffer, capacity);
    }
    return read_bytes(handle, buffer, capacity);
}

void give_back_read_ahead() {
    // With 65536 bytes read and 100 handed out, unused is 65436; a repeated call gets 0 and moves
    // nothing.
    std::size_t unused = standard_input_read_ahead.take_back();
    if (unused > 0) move_standard_input_back(unused);
}

BufferedInput buffered_input(int handle) {
    if (handle != standard_input) return {nullptr, 0};
    // Points into the block itself, so a later read may overwrite these bytes.
    return standard_input_read_ahead.unread();
}

void take_buffered_input(int handle, std::size_t count) {
    if (handle == standard_input) standard_input_read_ahead.take(count);
}

void give_back_input(int handle) {
    if (handle == standard_input) give_back_read_ahead();
}

} // namespace quorlap::platform
