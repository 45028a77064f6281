#include "console/buffered_records.h"

#include "console/console_unit.h"
#include "console/record_reader.h"
#include "platform/platform.h"

#include <cstring>

namespace quorlap::console {

void pass_buffered_records() {
    platform::BufferedInput input = platform::buffered_input(platform::standard_input);
    const auto record_bytes = static_cast<std::size_t>(record_size);
    // Only a read that would come back full is the same as a slice of the
    // read-ahead; a shorter rest waits for fill_record and the file.
    std::size_t whole = input.count / record_bytes;
    if (whole == 0) return;
    const void* found = std::memchr(input.bytes, line_feed, whole * record_bytes);
    if (found != nullptr) {
        whole =
            static_cast<std::size_t>(static_cast<const char*>(found) - input.bytes) / record_bytes;
    }
    std::size_t passed = 0;
    while (passed < whole &&
           !marks_end_of_input(input.bytes + passed * record_bytes, record_bytes)) {
        ++passed;
    }
    platform::take_buffered_input(platform::standard_input, passed * record_bytes);
}

} // namespace quorlap::console
