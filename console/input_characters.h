// The characters that shape console input: the line ends and the Ctrl-Z
// that marks end of input. A leaf, for the record reader, the read-ahead
// skip, the value scanner, the repeat count and the pause alike.
#pragma once

#include <cstddef>

namespace quorlap::console {

inline constexpr char line_feed = 0x0A;
inline constexpr char carriage_return = 0x0D;
inline constexpr char end_of_file_mark = 0x1A; // Ctrl-Z

// What may pad a line without being part of its text.
inline bool is_blank_or_tab(int c) {
    return c == ' ' || c == '\t';
}

// Ctrl-Z as the last character before a read's line end marks end of input.
inline bool marks_end_of_input(const char* read, std::size_t count) {
    return count > 2 && read[count - 3] == end_of_file_mark;
}

} // namespace quorlap::console
