// The scans of a long line's records in chunks: its blanks and tabs, and
// a full record's LF, wherever the byte sought stands against the chunks.
#include "console/buffered_records.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlap::console {
namespace {

TEST(BlankPrefix, StopsAtTheFirstByteThatIsNeitherBlankNorTab) {
    const std::size_t sizes[] = {0, 1, 63, 64, 65, 127, 128, 131, 200};
    for (std::size_t size : sizes) {
        // No tab, or one first, midway or last.
        for (std::size_t tab_at : {size, std::size_t{0}, size / 2, size - 1}) {
            for (std::size_t stop_at = 0; stop_at <= size; ++stop_at) {
                for (char stop : {'x', '\n', '\0', '\xa0', '\x1a'}) {
                    std::string bytes(size, ' ');
                    if (tab_at < size) bytes[tab_at] = '\t';
                    if (stop_at < size) bytes[stop_at] = stop;
                    ASSERT_EQ(blank_prefix(bytes.data(), size), stop_at)
                        << size << " " << tab_at << " " << stop_at << " " << int{stop};
                }
            }
        }
    }
}

TEST(RecordHoldsLineFeed, FindsAnLfWhereverItStandsAgainstTheLanes) {
    constexpr std::size_t record = 132;
    // Each lane's edges, the overlapping last lane's first byte (116) and the
    // bytes only it covers (128 to 131).
    const std::size_t places[] = {0, 1, 15, 16, 63, 64, 111, 112, 115, 116, 127, 128, 130, 131};
    for (char other : {' ', '\r', '\x1a', '\x8a', '\0'}) {
        std::string bytes(record, other);
        EXPECT_FALSE(record_holds_line_feed(bytes.data())) << int{other};
        for (std::size_t at : places) {
            bytes.assign(record, other);
            bytes[at] = '\n';
            EXPECT_TRUE(record_holds_line_feed(bytes.data())) << at << " " << int{other};
        }
    }
}

} // namespace
} // namespace quorlap::console
