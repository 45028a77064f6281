#include "platform/read_ahead.h"

namespace quorlap::platform {
namespace {

// In zero-initialised data: a run that never reads ahead never touches it.
constinit StandardInputReadAhead state;

} // namespace

StandardInputReadAhead& standard_input_read_ahead() {
    return state;
}

BufferedInput buffered_input(int handle) {
    if (handle != standard_input) return {nullptr, 0};
    return state.unread();
}

void take_buffered_input(int handle, std::size_t count) {
    if (handle == standard_input) state.take(count);
}

void give_back_input(int handle) {
    if (handle == standard_input) give_back_read_ahead();
}

} // namespace quorlap::platform
