// A line typed at a terminal or console, read whole and handed out in
// pieces, ending in CR LF. What is typed beyond the buffer is read and
// dropped, and what the program does not take goes with it when the program
// ends: the rest of a typed line never reaches whatever reads the terminal
// after this program. Each platform layer supplies the raw read and decides
// where it applies.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <cstring>

namespace quorlap::platform {

// How the device ends a typed line.
enum class LineEnd : std::uint8_t {
    line_feed,       // an LF; a CR before it is text
    cr_lf,           // an LF with the CR before it, as a console in line mode gives it
    cr_or_line_feed, // whichever comes first, as keys arrive one by one
};

class TypedLine {
public:
    static constexpr std::size_t text_size = 4096;
    // The text and a CR LF.
    static constexpr std::size_t size = text_size + 2;

    bool used_up() const { return taken_ == length_; }

    // Reads one line, each read through raw(into, room) as a ReadResult, up
    // to the read that ends in the line's end; raw must not read past it.
    // The end of input after some bytes ends the line too; a failure loses
    // it. At most text_size bytes of text are kept and the rest is read and
    // dropped; of a longer line the last byte kept becomes the last byte
    // dropped that is no blank, tab, CR or LF, where there is one, so that
    // a reader still tells a line that goes on with text from one that only
    // goes on with blanks. The line is then made to end in CR LF.
    template <typename RawRead>
    ReadOutcome read(LineEnd end, RawRead raw) {
        std::size_t length = 0;
        char beyond = 0; // the last byte that tells text was dropped
        bool dropped_text = false;
        for (;;) {
            char dropped[256];
            bool keeping = length < size;
            char* into = keeping ? bytes_ + length : dropped;
            std::size_t room = keeping ? size - length : sizeof dropped;
            ReadResult got = raw(into, room);
            if (got.outcome == ReadOutcome::failure) return ReadOutcome::failure;
            if (got.count == 0) {
                if (length == 0) return ReadOutcome::end_of_input;
                break;
            }
            if (keeping) {
                length += got.count;
            } else {
                note_dropped(dropped, got.count, beyond, dropped_text);
            }
            if (ends_line(into[got.count - 1], end)) break;
        }
        // Kept, the end is the last byte read: nothing was dropped.
        length -= line_end_length(length, end);
        if (length > text_size) {
            note_dropped(bytes_ + text_size, length - text_size, beyond, dropped_text);
            length = text_size;
        }
        if (dropped_text) bytes_[text_size - 1] = beyond;
        bytes_[length++] = '\r';
        bytes_[length++] = '\n';
        length_ = length;
        taken_ = 0;
        return ReadOutcome::data;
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
    static bool ends_line(char c, LineEnd end) {
        return c == '\n' || (c == '\r' && end == LineEnd::cr_or_line_feed);
    }

    // The bytes of the line's end among the first length kept, at their end.
    std::size_t line_end_length(std::size_t length, LineEnd end) const {
        if (length == 0 || !ends_line(bytes_[length - 1], end)) return 0;
        bool pair = end == LineEnd::cr_lf && length >= 2 && bytes_[length - 2] == '\r' &&
                    bytes_[length - 1] == '\n';
        return pair ? 2 : 1;
    }

    // The line end among dropped bytes counts as a blank: a CR or LF can
    // only be that, or a CR typed as text, in lines this long.
    static void note_dropped(const char* bytes, std::size_t count, char& beyond,
                             bool& dropped_text) {
        for (std::size_t i = 0; i < count; ++i) {
            char c = bytes[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
            beyond = c;
            dropped_text = true;
        }
    }

    char bytes_[size] = {};
    std::size_t length_ = 0;
    std::size_t taken_ = 0;
};

} // namespace quorlap::platform
