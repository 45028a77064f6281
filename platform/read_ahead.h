// Standard input from a regular file, read in large blocks over one long
// line and handed out read by read exactly as the file itself would have
// answered each read: all that was asked for while the file has it, a short
// read only at its end. The state is shared here; each platform layer
// decides whether its standard input qualifies, supplies the raw read and
// puts the file offset back over what was read ahead and not handed out.
#pragma once

#include "platform/platform.h"

#include <cstring>

namespace quorlap::platform {

class ReadAheadBuffer {
public:
    static constexpr std::size_t block_size = 64 * 1024;

    // raw(into, capacity) is one read of the file, as a ReadResult.
    template <typename RawRead>
    ReadResult read(void* buffer, std::size_t capacity, RawRead raw) {
        std::size_t available = end_ - start_;
        if (available < capacity) {
            if (capacity > block_size) {
                // Larger than a block: what is buffered, then the file itself.
                std::memcpy(buffer, bytes_ + start_, available);
                start_ = end_ = 0;
                ReadResult rest = raw(static_cast<char*>(buffer) + available, capacity - available);
                if (available == 0) return rest;
                return {available + rest.count, ReadOutcome::data};
            }
            std::memmove(bytes_, bytes_ + start_, available);
            start_ = 0;
            end_ = available;
            // A file answers in full but at its end, so one read fills
            // the block or reaches the end; a failure with bytes still
            // buffered comes with the next read, as the file would give it.
            ReadResult more = raw(bytes_ + end_, block_size - end_);
            if (more.outcome != ReadOutcome::data && available == 0) return {0, more.outcome};
            end_ += more.count;
            available = end_;
        }
        std::size_t count = available < capacity ? available : capacity;
        std::memcpy(buffer, bytes_ + start_, count);
        start_ += count;
        return {count, ReadOutcome::data};
    }

    BufferedInput unread() const { return {bytes_ + start_, end_ - start_}; }
    bool holds() const { return end_ != start_; }

    void take(std::size_t count) {
        std::size_t available = end_ - start_;
        start_ += count < available ? count : available;
    }

    // Forgets what was not handed out; returns how many bytes that was,
    // for the offset to be put back by as many.
    std::size_t drop() {
        std::size_t unused = end_ - start_;
        start_ = end_ = 0;
        return unused;
    }

private:
    char bytes_[block_size] = {};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

class StandardInputReadAhead {
public:
    // False once standard input is known to be read as asked.
    bool may_serve() const { return mode_ != Mode::direct; }

    // One read of standard input through the block, raw(into, capacity)
    // being one read of the file; false when it is to be read as asked
    // instead. Whether the file qualifies is decided once, at the first such
    // read: seekable_file() tells whether standard input keeps its bytes for
    // whoever reads next and can be sought back.
    template <typename SeekableFile, typename RawRead>
    bool serve(void* into, std::size_t capacity, ReadResult& result, SeekableFile seekable_file,
               RawRead raw) {
        if (mode_ == Mode::undecided) mode_ = built && seekable_file() ? Mode::ahead : Mode::direct;
        if (mode_ != Mode::ahead) return false;
        result = buffer_.read(into, capacity, raw);
        return true;
    }

    // The bytes read ahead and not handed out, and handing out the first
    // count of them without a copy.
    BufferedInput unread() const { return buffer_.unread(); }
    bool holds() const { return buffer_.holds(); }
    void take(std::size_t count) { buffer_.take(count); }

    // Forgets what was read ahead and not handed out; the platform puts the
    // file offset back by the count returned.
    std::size_t take_back() { return mode_ == Mode::ahead ? buffer_.drop() : 0; }

private:
    // The test build that compares against reads of the file itself has it
    // out.
#ifdef QUORLAP_NO_READ_AHEAD
    static constexpr bool built = false;
#else
    static constexpr bool built = true;
#endif
    enum class Mode : std::uint8_t { undecided, ahead, direct };
    ReadAheadBuffer buffer_;
    Mode mode_ = Mode::undecided;
};

// In zero-initialised data: a run that never reads ahead never touches it.
extern StandardInputReadAhead standard_input_read_ahead;

// Puts standard input's offset back to the end of what was handed out and
// forgets the rest, so that a write, another process or a later read finds
// the file where reads of its own would have left it. Does nothing when
// nothing is held.
void give_back_read_ahead();

// Each platform layer's own, for standard input alone: whether it is a file
// that keeps its bytes for whoever reads next and can be sought back; one
// read of it; and moving its offset back by count bytes (nothing can be
// done should that fail: the offset then stays ahead).
bool standard_input_is_seekable_file();
ReadResult read_standard_input_file(void* into, std::size_t capacity);
void move_standard_input_back(std::size_t count);

// Before a write: cheap while nothing is held, as in every ordinary run.
inline void give_back_read_ahead_held() {
    if (standard_input_read_ahead.holds()) give_back_read_ahead();
}

} // namespace quorlap::platform
