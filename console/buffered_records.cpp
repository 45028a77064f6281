#include "console/buffered_records.h"

#include "console/console_unit.h"
#include "console/input_characters.h"
#include "platform/platform.h"

#include <cstring>

namespace quorlap::console {

const char* find_line_end(const char* bytes, std::size_t count, bool carriage_return_ends) {
    const auto* found = static_cast<const char*>(std::memchr(bytes, line_feed, count));
    if (!carriage_return_ends) return found;
    std::size_t before = found != nullptr ? static_cast<std::size_t>(found - bytes) : count;
    const void* return_found = std::memchr(bytes, carriage_return, before);
    return return_found != nullptr ? static_cast<const char*>(return_found) : found;
}

void pass_buffered_records(bool carriage_return_ends) {
    platform::BufferedInput input = platform::buffered_input(platform::standard_input);
    const auto record_bytes = static_cast<std::size_t>(record_size);
    // Only a read that would come back full is the same as a slice of the
    // read-ahead; a shorter rest waits for fill_record and the file.
    std::size_t whole = input.count / record_bytes;
    if (whole == 0) return;
    const char* found = find_line_end(input.bytes, whole * record_bytes, carriage_return_ends);
    if (found != nullptr) whole = static_cast<std::size_t>(found - input.bytes) / record_bytes;
    std::size_t passed = 0;
    while (passed < whole &&
           !marks_end_of_input(input.bytes + passed * record_bytes, record_bytes)) {
        ++passed;
    }
    platform::take_buffered_input(platform::standard_input, passed * record_bytes);
}

} // namespace quorlap::console
