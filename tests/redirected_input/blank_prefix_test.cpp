// The scan that passes a long line's blanks and tabs in chunks: wherever
// the first other byte stands against the chunks, and whatever it is.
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

} // namespace
} // namespace quorlap::console
