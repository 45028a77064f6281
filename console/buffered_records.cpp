#include "console/buffered_records.h"

#include "console/console_unit.h"
#include "console/input_characters.h"
#include "platform/platform.h"

#include <cstdint>
#include <cstring>

namespace quorlap::console {
namespace {

constexpr auto record_bytes = static_cast<std::size_t>(record_size);

// Blanks are what a long line is padded with, so whole chunks of them are
// tested at once, as 16-byte vectors where the processor has them; a chunk
// that holds a tab is taken byte by byte.
using Lanes = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t lanes_per_chunk = 8;
constexpr std::size_t chunk_size = lanes_per_chunk * sizeof(Lanes);
constexpr std::uint64_t eight_blanks = 0x2020202020202020;

bool chunk_is_blanks(const char* chunk) {
    const Lanes blanks = {eight_blanks, eight_blanks};
    Lanes differ = {0, 0};
    for (std::size_t i = 0; i < lanes_per_chunk; ++i) {
        Lanes lane;
        std::memcpy(&lane, chunk + i * sizeof lane, sizeof lane);
        differ |= lane ^ blanks;
    }
    return (differ[0] | differ[1]) == 0;
}

} // namespace

bool record_holds_line_feed(const char* record) {
    using Bytes = signed char __attribute__((vector_size(16)));
    constexpr std::size_t lane = sizeof(Bytes);
    static_assert(record_bytes > lane && record_bytes % lane != 0);
    const Bytes line_feeds = Bytes{} + line_feed;
    // The whole lanes, then one that ends at the record's last byte and
    // overlaps the lane before it: each comparison is -1 where an LF is.
    Bytes found = {};
    for (std::size_t at = 0; at + lane <= record_bytes; at += lane) {
        Bytes bytes;
        std::memcpy(&bytes, record + at, lane);
        found |= bytes == line_feeds;
    }
    Bytes last;
    std::memcpy(&last, record + record_bytes - lane, lane);
    found |= last == line_feeds;
    std::uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

const char* find_line_end(const char* bytes, std::size_t count, bool carriage_return_ends) {
    const auto* found = static_cast<const char*>(std::memchr(bytes, line_feed, count));
    if (!carriage_return_ends) return found;
    std::size_t before = found != nullptr ? static_cast<std::size_t>(found - bytes) : count;
    const void* return_found = std::memchr(bytes, carriage_return, before);
    return return_found != nullptr ? static_cast<const char*>(return_found) : found;
}

std::size_t blank_prefix(const char* bytes, std::size_t count) {
    std::size_t at = 0;
    for (;;) {
        while (count - at >= chunk_size && chunk_is_blanks(bytes + at)) at += chunk_size;
        std::size_t chunk_end = count - at >= chunk_size ? at + chunk_size : count;
        while (at < chunk_end && is_blank_or_tab(bytes[at])) ++at;
        if (at < chunk_end || at == count) return at;
    }
}

namespace {

// Apart, so that a pipe's record, with nothing held, saves no registers.
[[gnu::noinline]] void pass_whole_records(platform::BufferedInput input,
                                          bool carriage_return_ends) {
    std::size_t whole = input.count / record_bytes;
    const char* found = find_line_end(input.bytes, whole * record_bytes, carriage_return_ends);
    if (found != nullptr) whole = static_cast<std::size_t>(found - input.bytes) / record_bytes;
    std::size_t passed = 0;
    while (passed < whole &&
           !marks_end_of_input(input.bytes + passed * record_bytes, record_bytes)) {
        ++passed;
    }
    platform::take_buffered_input(platform::standard_input, passed * record_bytes);
}

} // namespace

void pass_buffered_records(bool carriage_return_ends) {
    platform::BufferedInput input = platform::buffered_input(platform::standard_input);
    // Only a read that would come back full is the same as a slice of the
    // read-ahead; a shorter rest waits for fill_record and the file.
    if (input.count >= record_bytes) pass_whole_records(input, carriage_return_ends);
}

void pass_buffered_blank_records() {
    platform::BufferedInput input = platform::buffered_input(platform::standard_input);
    // Whole records only, as above; of blanks alone, they hold neither a
    // line end nor a Ctrl-Z.
    std::size_t blanks = blank_prefix(input.bytes, input.count / record_bytes * record_bytes);
    platform::take_buffered_input(platform::standard_input, blanks / record_bytes * record_bytes);
}

} // namespace quorlap::console
