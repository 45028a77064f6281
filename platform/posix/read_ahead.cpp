#include "platform/posix/read_ahead.h"

#include "platform/read_ahead_buffer.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlap::platform {
namespace {

// The test build that compares against reads of the file itself has it out.
#ifdef QUORLAP_NO_READ_AHEAD
constexpr bool read_ahead_built = false;
#else
constexpr bool read_ahead_built = true;
#endif

enum class Mode : std::uint8_t { undecided, ahead, direct };

Mode mode = Mode::undecided;
ReadAheadBuffer buffer;

// Only a regular file keeps its bytes for whoever reads next and can have
// its offset put back; pipes, terminals and devices are read as asked.
bool reads_ahead(int handle) {
    if (handle != standard_input) return false;
    if (mode == Mode::undecided) {
        struct stat status {};
        bool regular = fstat(handle, &status) == 0 && S_ISREG(status.st_mode) &&
                       lseek(handle, 0, SEEK_CUR) >= 0;
        mode = read_ahead_built && regular ? Mode::ahead : Mode::direct;
    }
    return mode == Mode::ahead;
}

ReadResult file_read(void* into, std::size_t capacity) {
    ssize_t got;
    do {
        got = read(standard_input, into, capacity);
    } while (got < 0 && errno == EINTR);
    if (got > 0) return {static_cast<std::size_t>(got), ReadOutcome::data};
    return {0, got == 0 ? ReadOutcome::end_of_input : ReadOutcome::failure};
}

} // namespace

bool posix::read_ahead(int handle, void* into, std::size_t capacity, ReadResult& result) {
    if (!reads_ahead(handle)) return false;
    result = buffer.read(into, capacity, file_read);
    return true;
}

void posix::give_back_read_ahead() {
    if (mode != Mode::ahead) return;
    std::size_t unused = buffer.drop();
    // Nothing can be done should it fail; the offset then stays ahead.
    if (unused > 0) lseek(standard_input, -static_cast<off_t>(unused), SEEK_CUR);
}

BufferedInput buffered_input(int handle) {
    if (handle != standard_input || mode != Mode::ahead) return {nullptr, 0};
    return buffer.unread();
}

void take_buffered_input(int handle, std::size_t count) {
    if (handle == standard_input && mode == Mode::ahead) buffer.take(count);
}

} // namespace quorlap::platform
