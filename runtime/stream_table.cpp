#include "runtime/stream_table.h"

#include "platform/platform.h"

namespace quorlap::runtime {
namespace {

constexpr int stream_capacity = 20;

// No stream ever buffers anything: every statement, report and prompt
// writes straight to its handle, so nothing reads the table back and the
// exit has nothing to flush. Start-up still needs its storage.
struct Stream {
    int handle; // -1: the entry is free
};

Stream* streams = nullptr;

} // namespace

bool create_stream_table() {
    if (streams != nullptr) return true;
    streams = static_cast<Stream*>(platform::allocate(sizeof(Stream) * stream_capacity));
    if (streams == nullptr) return false;
    for (int index = 0; index < stream_capacity; ++index) streams[index].handle = -1;
    streams[0].handle = platform::standard_input;
    streams[1].handle = platform::standard_output;
    streams[2].handle = platform::standard_error;
    return true;
}

} // namespace quorlap::runtime
