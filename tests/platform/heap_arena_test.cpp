// The Unix-like systems' heap: blocks from the arena first, mapped beyond it, and
// the arena's room given back as its blocks are released.
#include "platform/platform.h"
#include "platform/unix/heap_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quorlap::platform {
namespace {

using unix_like::HeapArena;

constexpr std::size_t header = HeapArena::alignment;

struct Region {
    alignas(HeapArena::alignment) unsigned char bytes[1024];
};

bool aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % HeapArena::alignment == 0;
}

TEST(HeapArena, BlocksAreAlignedApartAndRefusedOnceTheRegionIsFull) {
    Region region;
    HeapArena arena(region.bytes, sizeof region.bytes);
    // Each block takes its size rounded up to the alignment, and a header.
    struct Case {
        std::size_t size;
        std::size_t takes;
    } cases[] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {100, 112}};
    std::size_t used = 0;
    std::vector<unsigned char*> blocks;
    for (const Case& c : cases) {
        auto* block = static_cast<unsigned char*>(arena.allocate(c.size));
        ASSERT_NE(block, nullptr) << c.size;
        EXPECT_TRUE(aligned(block)) << c.size;
        EXPECT_TRUE(arena.owns(block));
        EXPECT_EQ(arena.capacity(block), c.takes);
        used += header + c.takes;
        EXPECT_EQ(arena.used(), used);
        std::memset(block, static_cast<int>(blocks.size() + 1), c.takes);
        blocks.push_back(block);
    }
    // No block overwrote another, or a header: each still holds its bytes.
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        for (std::size_t at = 0; at < cases[index].takes; ++at) {
            ASSERT_EQ(blocks[index][at], index + 1) << index << " at " << at;
        }
    }
    const std::size_t left = sizeof region.bytes - used - header;
    EXPECT_EQ(arena.allocate(left + 1), nullptr);
    EXPECT_EQ(arena.allocate(SIZE_MAX), nullptr);
    EXPECT_EQ(arena.used(), used);
    void* last = arena.allocate(left);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(arena.used(), sizeof region.bytes);
    EXPECT_EQ(arena.allocate(0), nullptr);
    EXPECT_FALSE(arena.owns(region.bytes + sizeof region.bytes));
    int elsewhere = 0;
    EXPECT_FALSE(arena.owns(&elsewhere));
}

TEST(HeapArena, RoomComesBackOnceNothingAboveIsInUse) {
    Region region;
    HeapArena arena(region.bytes, sizeof region.bytes);
    void* first = arena.allocate(40);
    void* second = arena.allocate(40);
    void* third = arena.allocate(40);
    const std::size_t one = header + 48;
    arena.release(second); // a hole under a block in use
    EXPECT_EQ(arena.used(), 3 * one);
    arena.release(third); // the top comes down over the hole too
    EXPECT_EQ(arena.used(), one);
    EXPECT_EQ(arena.allocate(40), second); // the room is used again
    arena.release(second);
    arena.release(first);
    EXPECT_EQ(arena.used(), 0u);
    EXPECT_EQ(arena.allocate(40), first);
}

TEST(HeapArena, OnlyTheNewestBlockResizesWhereItLies) {
    Region region;
    HeapArena arena(region.bytes, sizeof region.bytes);
    void* lower = arena.allocate(32);
    void* newest = arena.allocate(32);
    EXPECT_FALSE(arena.resize_in_place(lower, 64));
    EXPECT_EQ(arena.capacity(lower), 32u);

    ASSERT_TRUE(arena.resize_in_place(newest, 200));
    EXPECT_EQ(arena.capacity(newest), 208u);
    EXPECT_EQ(arena.used(), 2 * header + 32 + 208);
    const std::size_t to_the_end = sizeof region.bytes - 2 * header - 32;
    EXPECT_FALSE(arena.resize_in_place(newest, to_the_end + 1));
    EXPECT_TRUE(arena.resize_in_place(newest, to_the_end));
    EXPECT_EQ(arena.allocate(0), nullptr);
    ASSERT_TRUE(arena.resize_in_place(newest, 1));
    EXPECT_EQ(arena.used(), 2 * header + 32 + 16);
    EXPECT_NE(arena.allocate(0), nullptr);
}

// The program's heap itself: a block that outgrows the arena moves out
// of it with its bytes, and the arena's room is there again afterwards.
TEST(Heap, BlocksMoveOutOfTheArenaWithTheirBytes) {
    auto* small = static_cast<unsigned char*>(allocate(100));
    ASSERT_NE(small, nullptr);
    for (int at = 0; at < 100; ++at) small[at] = static_cast<unsigned char>(at);
    auto* above = static_cast<unsigned char*>(allocate(10));
    ASSERT_NE(above, nullptr);

    // Far larger than any arena: it cannot stay where it is.
    constexpr std::size_t large = 1 << 20;
    auto* moved = static_cast<unsigned char*>(reallocate(small, large));
    ASSERT_NE(moved, nullptr);
    for (int at = 0; at < 100; ++at) ASSERT_EQ(moved[at], at) << at;
    moved[large - 1] = 1;
    auto* shrunk = static_cast<unsigned char*>(reallocate(moved, 50));
    ASSERT_NE(shrunk, nullptr);
    for (int at = 0; at < 50; ++at) ASSERT_EQ(shrunk[at], at) << at;
    release(shrunk);
    release(above);
    release(nullptr);

    // Grown where it lies, or moved: either way the bytes are kept.
    auto* grown = static_cast<unsigned char*>(allocate(16));
    ASSERT_NE(grown, nullptr);
    std::memset(grown, 7, 16);
    grown = static_cast<unsigned char*>(reallocate(grown, 20000));
    ASSERT_NE(grown, nullptr);
    for (int at = 0; at < 16; ++at) ASSERT_EQ(grown[at], 7) << at;
    release(grown);
    auto* fresh = static_cast<unsigned char*>(reallocate(nullptr, 8));
    ASSERT_NE(fresh, nullptr);
    release(fresh);
}

} // namespace
} // namespace quorlap::platform
