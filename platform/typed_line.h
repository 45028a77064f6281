// A line typed at a terminal or console, read whole and handed out in
// pieces. What is typed beyond the buffer is read and dropped, and what the
// program does not take goes with it when the program ends: the rest of a
// typed line never reaches whatever reads the terminal after this program.
// Each platform layer supplies the raw read and decides where it applies.
#pragma once

#include "platform/platform.h"

#include <cstring>

namespace quorlap::platform {

class TypedLine {
public:
    static constexpr std::size_t text_size = 4096;
    // The text and a CR LF.
    static constexpr std::size_t size = text_size + 2;

    bool used_up() const { return taken_ == length_; }

    // Reads one line, each read through raw(into, room) as a ReadResult,
    // keeping at most `keep` bytes and reading on, dropping, while no LF has
    // come. The end of input after some bytes ends the line; a failure loses
    // it.
    template <typename RawRead>
    ReadOutcome read(std::size_t keep, RawRead raw) {
        std::size_t length = 0;
        for (;;) {
            char dropped[256];
            bool keeping = length < keep;
            char* into = keeping ? bytes_ + length : dropped;
            std::size_t room = keeping ? keep - length : sizeof dropped;
            ReadResult got = raw(into, room);
            if (got.outcome == ReadOutcome::failure) return ReadOutcome::failure;
            if (got.count == 0) {
                if (length == 0) return ReadOutcome::end_of_input;
                break;
            }
            if (keeping) length += got.count;
            if (into[got.count - 1] == '\n') break;
        }
        length_ = length;
        taken_ = 0;
        return ReadOutcome::data;
    }

    // For a terminal, whose lines end in LF alone or in nothing: the line
    // is made to end in CR LF. Takes the room beyond text_size.
    void end_in_cr_lf() {
        if (length_ > 0 && bytes_[length_ - 1] == '\n') --length_;
        bytes_[length_++] = '\r';
        bytes_[length_++] = '\n';
    }

    // What one read of at most capacity bytes of the line would have given.
    ReadResult hand_out(void* buffer, std::size_t capacity) {
        std::size_t count = length_ - taken_;
        if (count > capacity) count = capacity;
        std::memcpy(buffer, bytes_ + taken_, count);
        taken_ += count;
        return {count, ReadOutcome::data};
    }

private:
    char bytes_[size] = {};
    std::size_t length_ = 0;
    std::size_t taken_ = 0;
};

} // namespace quorlap::platform
