// The byte buffer in which the statement being built records its options
// and items, shared by write and read statements.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorlap::console {

// Header and item bytes.
namespace descriptor_byte {
inline constexpr std::uint8_t options_follow = 0x01; // header flags
inline constexpr std::uint8_t default_unit = 0x08;   // options
inline constexpr std::uint8_t character_ref = 0x28;  // character item, reference follows
inline constexpr std::uint8_t length_inline = 0x60;  // 32-bit integer inline (a length)
inline constexpr std::uint8_t single_inline = 0x6C;  // single-precision value inline
inline constexpr std::uint8_t single_ref = 0x2C;     // single-precision item by reference
inline constexpr std::uint8_t pause_mark = 0x01;     // return to the caller after this item
inline constexpr std::uint8_t end_of_items = 0x00;
} // namespace descriptor_byte

// What an item of the descriptor is, as the item cursor reads it.
enum class ItemKind : std::uint8_t {
    character,        // a text: reference to the statement's copy, and its length
    single_value,     // a single-precision value carried inline: its bits
    single_reference, // a single-precision element: reference to it
    pause_mark,       // back to the caller after the item before it
    end_of_items,     // also any byte that begins no known item
};

struct DescriptorItem {
    ItemKind kind = ItemKind::end_of_items;
    std::uint32_t reference = 0; // character, single_reference: index into the targets
    std::int32_t length = 0;     // character
    std::uint32_t bits = 0;      // single_value
};

inline constexpr std::size_t descriptor_initial_size = 20000;
inline constexpr std::size_t descriptor_growth = 20000;
inline constexpr std::size_t descriptor_low_water = 1000;

// The 4-byte address fields of an item hold a pointer on a 32-bit target
// but not on x86-64; here they hold an index into the statement's own table
// of targets, which works on both and keeps the byte layout.
class StatementDescriptor {
public:
    // False when the storage cannot be had.
    bool create();
    void destroy();
    bool exists() const { return bytes_ != nullptr; }

    // Length 0 and no references.
    void clear() {
        length_ = 0;
        reference_count_ = 0;
    }

    // Before each item: enlarges the buffer when fewer than the low-water
    // mark of bytes are free. False when the storage cannot be had.
    bool make_room() { return has_room() || grow(); }
    bool has_room() const { return capacity_ - length_ >= descriptor_low_water; }

    void put_byte(std::uint8_t byte) { *claim(1) = byte; }
    void put_u32(std::uint32_t value) { store_u32(claim(4), value); }
    void put_byte_at(std::size_t offset, std::uint8_t byte) {
        assert(offset < capacity_);
        bytes_[offset] = byte;
    }
    void put_u32_at(std::size_t offset, std::uint32_t value) {
        assert(offset <= capacity_ && capacity_ - offset >= 4);
        store_u32(bytes_ + offset, value);
    }

    // The item encodings; each needs make_room first.
    void put_character_item(std::uint32_t reference, std::int32_t length) {
        std::uint8_t* item = claim(10);
        item[0] = descriptor_byte::character_ref;
        store_u32(item + 1, reference);
        item[5] = descriptor_byte::length_inline;
        store_u32(item + 6, static_cast<std::uint32_t>(length));
    }
    void put_single_value(std::uint32_t bits) {
        std::uint8_t* item = claim(5);
        item[0] = descriptor_byte::single_inline;
        store_u32(item + 1, bits);
    }
    void put_single_reference(std::uint32_t reference) {
        std::uint8_t* item = claim(5);
        item[0] = descriptor_byte::single_ref;
        store_u32(item + 1, reference);
    }

    // Where the items begin: after the header flags and the options byte
    // they announce.
    std::size_t header_length() const {
        return (byte_at(0) & descriptor_byte::options_follow) != 0 ? 2 : 1;
    }

    // The index under which target can be referred to; false on no storage.
    bool add_reference(void* target, std::uint32_t& index) {
        if (!make_reference_room()) return false;
        index = reference_count_;
        references_[reference_count_++] = target;
        return true;
    }
    bool make_reference_room() { return has_reference_room() || grow_references(); }
    bool has_reference_room() const { return reference_count_ < reference_capacity_; }
    void* reference(std::uint32_t index) const {
        assert(index < reference_count_);
        return references_[index];
    }

    std::uint8_t byte_at(std::size_t offset) const {
        assert(offset < capacity_);
        return bytes_[offset];
    }
    std::uint32_t u32_at(std::size_t offset) const {
        assert(offset <= capacity_ && capacity_ - offset >= 4);
        std::uint32_t value;
        std::memcpy(&value, bytes_ + offset, sizeof value);
        return value;
    }
    std::size_t length() const { return length_; }
    std::size_t capacity() const { return capacity_; }
    void set_length(std::size_t length) {
        assert(length <= capacity_);
        length_ = length;
    }

private:
    bool grow();
    bool grow_references();

    // The next count bytes, taken at once: a byte stored through the
    // buffer could be the length itself, as far as the compiler knows, and
    // would make it read the length again after every byte.
    std::uint8_t* claim(std::size_t count) {
        assert(count <= capacity_ - length_); // make_room came first
        std::uint8_t* at = bytes_ + length_;
        length_ += count;
        return at;
    }
    // The fields are little-endian, as every processor the program is
    // built for is: one load or store each.
    static_assert(std::endian::native == std::endian::little);
    static void store_u32(std::uint8_t* at, std::uint32_t value) {
        std::memcpy(at, &value, sizeof value);
    }

    std::uint8_t* bytes_ = nullptr;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;
    void** references_ = nullptr;
    std::uint32_t reference_count_ = 0;
    std::uint32_t reference_capacity_ = 0;
};

// Reads the items of a descriptor one after another from a given offset.
class ItemCursor {
public:
    ItemCursor(const StatementDescriptor& descriptor, std::size_t offset)
        : descriptor_(descriptor), offset_(offset) {}

    // The item at the cursor; the cursor moves past it, except at the end
    // of the items, where it stays.
    DescriptorItem next() {
        DescriptorItem item;
        switch (descriptor_.byte_at(offset_)) {
        case descriptor_byte::character_ref:
            item.kind = ItemKind::character;
            item.reference = descriptor_.u32_at(offset_ + 1);
            // The length is the 32-bit integer item that follows, 0x60 and
            // its four bytes.
            item.length = static_cast<std::int32_t>(descriptor_.u32_at(offset_ + 6));
            offset_ += 10;
            break;
        case descriptor_byte::single_inline:
            item.kind = ItemKind::single_value;
            item.bits = descriptor_.u32_at(offset_ + 1);
            offset_ += 5;
            break;
        case descriptor_byte::single_ref:
            item.kind = ItemKind::single_reference;
            item.reference = descriptor_.u32_at(offset_ + 1);
            offset_ += 5;
            break;
        case descriptor_byte::pause_mark:
            item.kind = ItemKind::pause_mark;
            offset_ += 1;
            break;
        default:
            break;
        }
        return item;
    }

    std::size_t offset() const { return offset_; }

private:
    const StatementDescriptor& descriptor_;
    std::size_t offset_;
};

namespace detail {
extern StatementDescriptor shared_descriptor;
} // namespace detail

// The one descriptor, which every statement uses in turn.
inline StatementDescriptor& statement_descriptor() {
    return detail::shared_descriptor;
}

} // namespace quorlap::console
