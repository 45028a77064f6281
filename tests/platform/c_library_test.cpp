// The C library functions a program that links no C library carries itself
// (the Windows program's, the Linux release program's), compiled here under
// names of their own and checked against the C library's.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

extern "C" {
void* tested_memcpy(void* destination, const void* source, std::size_t count);
void* tested_memmove(void* destination, const void* source, std::size_t count);
void* tested_memset(void* destination, int value, std::size_t count);
int tested_memcmp(const void* left, const void* right, std::size_t count);
void* tested_memchr(const void* block, int value, std::size_t count);
std::size_t tested_strlen(const char* text);
char* tested_strchr(const char* text, int value);
}

namespace {

int sign(int value) {
    return (value > 0) - (value < 0);
}

// Bytes above 0x7F are negative as plain char: a search or comparison that
// forgets the conversion to unsigned char misses them or orders them wrong.
TEST(CLibrary, HighBytesAreFoundAndOrderedAsUnsigned) {
    const std::string text = "ab\xE9\x80z";
    for (int value : std::initializer_list<int>{'a', 'z', 0xE9, 0x80, 0x1E9, -23, 'q', 0}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(tested_memchr(text.data(), value, text.size()),
                  std::memchr(text.data(), value, text.size()));
        EXPECT_EQ(tested_strchr(text.c_str(), value), std::strchr(text.c_str(), value));
    }
    struct Comparison {
        const char* left;
        const char* right;
        std::size_t count;
    };
    for (const Comparison& c :
         {Comparison{"\x80", "\x01", 1}, Comparison{"\x01", "\xFF", 1}, Comparison{"abc", "abd", 3},
          Comparison{"abc", "abd", 2}, Comparison{"", "x", 0}}) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        EXPECT_EQ(sign(tested_memcmp(c.left, c.right, c.count)),
                  sign(std::memcmp(c.left, c.right, c.count)));
    }
}

// The terminator belongs to the string; the count bounds a block search.
TEST(CLibrary, SearchesStopAtTheirEnds) {
    const char text[] = "abc\0abc";
    EXPECT_EQ(tested_strchr(text, '\0'), text + 3);
    EXPECT_EQ(tested_strchr(text, 'c'), text + 2);
    EXPECT_EQ(tested_memchr(text, 'a', 7), text);
    EXPECT_EQ(tested_memchr(text + 1, 'a', 3), nullptr);
    EXPECT_EQ(tested_memchr(text + 1, 'a', 4), text + 4);
    EXPECT_EQ(tested_memchr(text, 'a', 0), nullptr);
    EXPECT_EQ(tested_strlen(text), 3u);
    EXPECT_EQ(tested_strlen(""), 0u);
}

// Overlapping moves in either direction must not read bytes already
// overwritten.
TEST(CLibrary, MovesOverlappingBlocksAsIfThroughABuffer) {
    struct Move {
        std::size_t to, from, count;
    };
    for (const Move& move : {Move{2, 0, 6}, Move{0, 2, 6}, Move{3, 3, 4}, Move{1, 0, 0}}) {
        SCOPED_TRACE(std::to_string(move.to) + " <- " + std::to_string(move.from));
        std::string ours = "0123456789";
        std::string theirs = ours;
        EXPECT_EQ(tested_memmove(ours.data() + move.to, ours.data() + move.from, move.count),
                  ours.data() + move.to);
        std::memmove(theirs.data() + move.to, theirs.data() + move.from, move.count);
        EXPECT_EQ(ours, theirs);
    }
}

// Only the bytes named change; memset stores the value's low byte.
TEST(CLibrary, CopiesAndFillsExactlyTheBytesNamed) {
    std::vector<unsigned char> block(8, 0xAA);
    EXPECT_EQ(tested_memset(block.data() + 1, 0x141, 3), block.data() + 1);
    EXPECT_EQ(block, (std::vector<unsigned char>{0xAA, 0x41, 0x41, 0x41, 0xAA, 0xAA, 0xAA, 0xAA}));
    const unsigned char source[] = {1, 0, 0xFF, 7};
    EXPECT_EQ(tested_memcpy(block.data() + 4, source, 3), block.data() + 4);
    EXPECT_EQ(block, (std::vector<unsigned char>{0xAA, 0x41, 0x41, 0x41, 1, 0, 0xFF, 0xAA}));
    tested_memcpy(block.data(), source, 0);
    tested_memset(block.data(), 0, 0);
    EXPECT_EQ(block[0], 0xAA);
}

} // namespace
