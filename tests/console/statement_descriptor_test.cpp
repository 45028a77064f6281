// Items written into a descriptor read back through the item cursor with
// the same kind and fields, in the byte layout of the statements.
#include "console/statement_descriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quorlap::console {
namespace {

struct ItemCase {
    const char* what;
    DescriptorItem item;
    std::vector<std::uint8_t> bytes;
};

void put_item(StatementDescriptor& descriptor, const DescriptorItem& item) {
    switch (item.kind) {
    case ItemKind::character:
        descriptor.put_character_item(item.reference, item.length);
        break;
    case ItemKind::single_value:
        descriptor.put_single_value(item.bits);
        break;
    case ItemKind::single_reference:
        descriptor.put_single_reference(item.reference);
        break;
    case ItemKind::pause_mark:
        descriptor.put_byte(descriptor_byte::pause_mark);
        break;
    case ItemKind::end_of_items:
        descriptor.put_byte(descriptor_byte::end_of_items);
        break;
    }
}

void expect_same(const DescriptorItem& read, const DescriptorItem& written, const char* what) {
    EXPECT_EQ(read.kind, written.kind) << what;
    EXPECT_EQ(read.reference, written.reference) << what;
    EXPECT_EQ(read.length, written.length) << what;
    EXPECT_EQ(read.bits, written.bits) << what;
}

// Fields of four distinct bytes, so that a byte out of place or order shows.
const ItemCase item_cases[] = {
    {"text", {ItemKind::character, 0x04030201, 49, 0}, {0x28, 1, 2, 3, 4, 0x60, 49, 0, 0, 0}},
    {"text with the top length byte set",
     {ItemKind::character, 0, -2, 0},
     {0x28, 0, 0, 0, 0, 0x60, 0xFE, 0xFF, 0xFF, 0xFF}},
    {"inline value", {ItemKind::single_value, 0, 0, 0xC29D1463}, {0x6C, 0x63, 0x14, 0x9D, 0xC2}},
    {"element by reference",
     {ItemKind::single_reference, 0x0A0B0C0D, 0, 0},
     {0x2C, 0x0D, 0x0C, 0x0B, 0x0A}},
    {"pause mark", {ItemKind::pause_mark, 0, 0, 0}, {0x01}},
    {"end of items", {ItemKind::end_of_items, 0, 0, 0}, {0x00}},
};

class ItemCursorTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(descriptor.create()); }
    void TearDown() override { descriptor.destroy(); }

    StatementDescriptor descriptor;
};

TEST_F(ItemCursorTest, EachItemKindReadsBackAsWritten) {
    for (const ItemCase& c : item_cases) {
        descriptor.clear();
        put_item(descriptor, c.item);
        ASSERT_EQ(descriptor.length(), c.bytes.size()) << c.what;
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            EXPECT_EQ(descriptor.byte_at(i), c.bytes[i]) << c.what << ", byte " << i;
        }
        ItemCursor items(descriptor, 0);
        expect_same(items.next(), c.item, c.what);
        // The cursor stays on the end byte; it moves past every other item.
        std::size_t expected_offset = c.item.kind == ItemKind::end_of_items ? 0 : c.bytes.size();
        EXPECT_EQ(items.offset(), expected_offset) << c.what;
    }
}

TEST_F(ItemCursorTest, ItemsAfterTheHeaderReadBackInOrder) {
    descriptor.put_byte(descriptor_byte::options_follow);
    descriptor.put_byte(descriptor_byte::default_unit);
    for (const ItemCase& c : item_cases) put_item(descriptor, c.item);

    ASSERT_EQ(descriptor.header_length(), 2u);
    ItemCursor items(descriptor, descriptor.header_length());
    for (const ItemCase& c : item_cases) expect_same(items.next(), c.item, c.what);
    // Past the end the cursor keeps answering the end.
    EXPECT_EQ(items.next().kind, ItemKind::end_of_items);

    // Without an options byte the items begin right after the flags.
    descriptor.put_byte_at(0, 0x00);
    EXPECT_EQ(descriptor.header_length(), 1u);
}

TEST_F(ItemCursorTest, AByteThatBeginsNoItemEndsTheItems) {
    for (std::uint8_t stray : {std::uint8_t{0x60}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
        descriptor.clear();
        descriptor.put_byte(stray);
        ItemCursor items(descriptor, 0);
        EXPECT_EQ(items.next().kind, ItemKind::end_of_items) << int{stray};
        EXPECT_EQ(items.offset(), 0u);
    }
}

} // namespace
} // namespace quorlap::console
