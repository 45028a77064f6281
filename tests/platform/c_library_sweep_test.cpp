// The Linux program's own string functions over every short length at every
// alignment, against the C library's: their word and vector paths, the
// chunk that starts before the block and the one that runs past its end.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

extern "C" {
void* tested_memcpy(void* destination, const void* source, std::size_t count);
void* tested_memmove(void* destination, const void* source, std::size_t count);
void* tested_memset(void* destination, int value, std::size_t count);
void* tested_memchr(const void* block, int value, std::size_t count);
std::size_t tested_strlen(const char* text);
int tested_strncmp(const char* left, const char* right, std::size_t count);
}

namespace {

constexpr std::size_t longest = 300;
constexpr std::size_t offsets = 64;

std::vector<unsigned char> pattern(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t at = 0; at < size; ++at) bytes[at] = static_cast<unsigned char>(at * 7 + 1);
    return bytes;
}

TEST(CLibrarySweep, CopiesMovesAndFillsEveryLengthAtEveryAlignment) {
    const std::vector<unsigned char> source = pattern(2 * longest + offsets);
    for (std::size_t offset = 0; offset < offsets; ++offset) {
        for (std::size_t count = 0; count <= longest; ++count) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", count " << count);
            std::vector<unsigned char> ours(source.size(), 0);
            std::vector<unsigned char> theirs = ours;
            tested_memcpy(ours.data() + offset, source.data() + 3, count);
            std::memcpy(theirs.data() + offset, source.data() + 3, count);
            ASSERT_EQ(ours, theirs);
            tested_memset(ours.data() + offset, 0x5A, count);
            std::memset(theirs.data() + offset, 0x5A, count);
            ASSERT_EQ(ours, theirs);
            // Overlapping both ways, by a distance that changes with the
            // offset, so that short and long distances both occur.
            for (bool upwards : {true, false}) {
                ours = theirs = source;
                unsigned char* from = ours.data() + longest / 2;
                unsigned char* to = upwards ? from + offset + 1 : from - offset - 1;
                tested_memmove(to, from, count);
                std::memmove(theirs.data() + (to - ours.data()), theirs.data() + longest / 2,
                             count);
                ASSERT_EQ(ours, theirs) << (upwards ? "upwards" : "downwards");
            }
        }
    }
}

// The byte sought is planted at each place in the block and just past its
// end, where a scan that looks too far would find it.
TEST(CLibrarySweep, ScansFindTheFirstByteWithinTheBlockOnly) {
    for (std::size_t offset = 0; offset < offsets; ++offset) {
        for (std::size_t count = 0; count <= longest; count += (count < 140 ? 1 : 13)) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", count " << count);
            std::vector<unsigned char> bytes(offset + count + 80, 'a');
            unsigned char* block = bytes.data() + offset;
            block[count] = '\n';
            ASSERT_EQ(tested_memchr(block, '\n', count), nullptr);
            for (std::size_t at = 0; at < count; ++at) {
                block[at] = '\n';
                ASSERT_EQ(tested_memchr(block, '\n', count), block + at) << at;
                ASSERT_EQ(tested_memchr(block, '\n' + 0x100, count), block + at) << at;
                block[at] = 'a';
            }
            block[count] = '\0';
            bytes.back() = '\0';
            ASSERT_EQ(tested_strlen(reinterpret_cast<const char*>(block)), count);
        }
    }
}

// A long block takes another path (wider chunks where the processor has
// them): the places near both ends and a sample between, at every offset
// that changes how the chunks fall.
TEST(CLibrarySweep, LongBlocksAreScannedToTheirEndsAndNoFurther) {
    for (std::size_t count : {1024U, 1025U, 1100U, 1279U, 1280U, 1281U, 2085U}) {
        std::vector<unsigned char> bytes(count + 256, 'a');
        for (std::size_t offset = 0; offset < 160; offset += (offset < 40 ? 1 : 29)) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", count " << count);
            unsigned char* block = bytes.data() + offset;
            block[count] = '\n';
            ASSERT_EQ(tested_memchr(block, '\n', count), nullptr);
            for (std::size_t at = 0; at < count; at += (at < 160 || at + 160 > count ? 1 : 7)) {
                block[at] = '\n';
                ASSERT_EQ(tested_memchr(block, '\n', count), block + at) << at;
                block[at] = 'a';
            }
            block[count] = 'a';
        }
    }
}

TEST(CLibrarySweep, ComparesUpToTheCountOrTheFirstNul) {
    struct Case {
        const char* left;
        const char* right;
        std::size_t count;
    };
    for (const Case& c : {Case{"PATH=x", "PATH", 4}, Case{"PATH", "PATHS", 5}, Case{"ab", "ab", 9},
                          Case{"a\xE9", "a\x41", 2}, Case{"abc", "abd", 2}, Case{"", "", 0},
                          Case{"x", "y", 0}, Case{"ab\0x", "ab\0y", 4}}) {
        SCOPED_TRACE(testing::Message() << c.left << " vs " << c.right << ", " << c.count);
        int ours = tested_strncmp(c.left, c.right, c.count);
        int theirs = std::strncmp(c.left, c.right, c.count);
        EXPECT_EQ((ours > 0) - (ours < 0), (theirs > 0) - (theirs < 0));
    }
}

} // namespace
