// The read-ahead block against the file it reads: every read must come
// back as a read of the file itself would, and what is given back must be
// exactly what was read ahead and not handed out.
#include "platform/read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quorlap::platform {
namespace {

// A file read from its offset, with an unreadable place at fail_at: a read
// stops short of it, and a read that starts there fails.
struct File {
    std::string bytes;
    std::size_t offset = 0;
    std::size_t fail_at = std::string::npos;

    ReadResult read(void* into, std::size_t capacity) {
        if (offset >= fail_at) return {0, ReadOutcome::failure};
        std::size_t count = std::min({capacity, bytes.size() - offset, fail_at - offset});
        if (count == 0) return {0, ReadOutcome::end_of_input};
        bytes.copy(static_cast<char*>(into), count, offset);
        offset += count;
        return {count, ReadOutcome::data};
    }
};

struct Answer {
    std::string bytes;
    ReadOutcome outcome;
    bool operator==(const Answer&) const = default;
};

std::string file_of(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

TEST(ReadAheadBuffer, EveryReadAnswersAsTheFileWould) {
    constexpr std::size_t block = ReadAheadBuffer::block_size;
    struct Case {
        const char* what;
        std::size_t size;
        std::vector<std::size_t> capacities; // repeated until the end of the file
        std::size_t fail_at = std::string::npos;
    };
    const Case cases[] = {
        {"records across blocks", 3 * block + 77, {132}},
        {"a size that is a multiple of the record", 1000 * 132, {132}},
        {"mixed sizes", 2 * block + 5, {132, 128, 1, 131, 4000}},
        {"reads larger than a block", 3 * block + 9, {132, block + 3}},
        {"a failure after bytes are buffered", 2 * block + 500, {132}, block + 1000},
        {"a failure at a block's end", 2 * block + 500, {132}, block},
    };
    for (const Case& c : cases) {
        File direct{file_of(c.size), 0, c.fail_at};
        File underlying{file_of(c.size), 0, c.fail_at};
        auto ahead = std::make_unique<ReadAheadBuffer>();
        auto raw = [&](void* into, std::size_t capacity) {
            return underlying.read(into, capacity);
        };
        std::size_t handed_out = 0;
        for (std::size_t n = 0; n < 5000; ++n) {
            std::size_t capacity = c.capacities[n % c.capacities.size()];
            std::string want_bytes(capacity, '\0');
            std::string got_bytes(capacity, '\0');
            ReadResult want = direct.read(want_bytes.data(), capacity);
            ReadResult got = ahead->read(got_bytes.data(), capacity, raw);
            want_bytes.resize(want.count);
            got_bytes.resize(got.count);
            ASSERT_EQ((Answer{got_bytes, got.outcome}), (Answer{want_bytes, want.outcome}))
                << c.what << ", read " << n;
            handed_out += got.count;
            // What the buffer holds is what the file was read beyond.
            ASSERT_EQ(underlying.offset - ahead->unread().count, handed_out) << c.what;
            if (want.outcome != ReadOutcome::data) break;
        }
        EXPECT_EQ(ahead->drop(), underlying.offset - handed_out) << c.what;
        EXPECT_EQ(ahead->unread().count, 0u) << c.what;
    }
}

} // namespace
} // namespace quorlap::platform
