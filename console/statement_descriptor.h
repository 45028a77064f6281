// The byte buffer in which the statement being built records its options
// and items, shared by write and read statements.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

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
    void clear();

    // Before each item: enlarges the buffer when fewer than the low-water
    // mark of bytes are free. False when the storage cannot be had.
    bool make_room() { return capacity_ - length_ >= descriptor_low_water || grow(); }

    void put_byte(std::uint8_t byte) {
        assert(length_ < capacity_); // make_room came first
        bytes_[length_++] = byte;
    }
    void put_u32(std::uint32_t value) {
        put_u32_at(length_, value);
        length_ += 4;
    }
    void put_byte_at(std::size_t offset, std::uint8_t byte) {
        assert(offset < capacity_);
        bytes_[offset] = byte;
    }
    void put_u32_at(std::size_t offset, std::uint32_t value) {
        assert(offset <= capacity_ && capacity_ - offset >= 4);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_[offset++] = static_cast<std::uint8_t>(value >> shift);
        }
    }

    // The index under which target can be referred to; false on no storage.
    bool add_reference(void* target, std::uint32_t& index);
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
        return static_cast<std::uint32_t>(bytes_[offset]) |
               static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
               static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
               static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
    }
    std::size_t length() const { return length_; }
    std::size_t capacity() const { return capacity_; }
    void set_length(std::size_t length) {
        assert(length <= capacity_);
        length_ = length;
    }

private:
    bool grow();

    std::uint8_t* bytes_ = nullptr;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;
    void** references_ = nullptr;
    std::uint32_t reference_count_ = 0;
    std::uint32_t reference_capacity_ = 0;
};

StatementDescriptor& statement_descriptor();

} // namespace quorlap::console
