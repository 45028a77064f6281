#include "platform/read_ahead.h"

namespace quorlap::platform {

constinit StandardInputReadAhead standard_input_read_ahead;

BufferedInput buffered_input(int handle) {
    if (handle != standard_input) return {nullptr, 0};
    return standard_input_read_ahead.unread();
}

void take_buffered_input(int handle, std::size_t count) {
    if (handle == standard_input) standard_input_read_ahead.take(count);
}

void give_back_input(int handle) {
    if (handle == standard_input) give_back_read_ahead();
}

} // namespace quorlap::platform
