// A fixed region that serves the run's few long-lived blocks at the cost of
// moving its top: the start-up copies, the statement buffer, the units.
// A released block gives its room back once no block above it is in use.
// A request that does not fit is refused, and the caller takes it elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlap::platform::unix_like {

class HeapArena {
public:
    // region: size bytes aligned to `alignment`, less than 4 GiB.
    constexpr HeapArena(unsigned char* region, std::size_t size)
        : base_(region), end_(round_down(size)) {}

    static constexpr std::size_t alignment = 16;

    // nullptr when the block does not fit.
    void* allocate(std::size_t size) {
        // The free room is below 4 GiB, so a size that fits it cannot wrap
        // when it is rounded up.
        std::size_t free = end_ - top_;
        if (size >= free) return nullptr;
        std::size_t room = round_up(size);
        if (room + sizeof(Header) > free) return nullptr;
        auto* header = reinterpret_cast<Header*>(base_ + top_);
        *header = Header{room, static_cast<std::uint32_t>(newest_), false};
        newest_ = top_;
        top_ += sizeof(Header) + room;
        return header + 1;
    }

    // Compared as addresses: a block from malloc lies in no array of ours.
    bool owns(const void* block) const {
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        const auto base = reinterpret_cast<std::uintptr_t>(base_);
        return at >= base && at - base < end_;
    }

    // The bytes a block of this arena can hold.
    std::size_t capacity(const void* block) const { return header_of(block)->size; }

    // Gives the newest block the size asked for where it lies; false when
    // another block lies above it or the room is not there.
    bool resize_in_place(void* block, std::size_t size) {
        Header* header = header_of(block);
        std::size_t start = offset_of(header);
        if (start != newest_) return false;
        std::size_t room = round_up(size);
        std::size_t payload = start + sizeof(Header);
        if (room < size || room > end_ - payload) return false;
        header->size = room;
        top_ = payload + room;
        return true;
    }

    void release(void* block) {
        header_of(block)->released = true;
        // The top comes down over every released block at the top.
        while (top_ != 0) {
            auto* newest = reinterpret_cast<Header*>(base_ + newest_);
            if (!newest->released) break;
            top_ = newest_;
            newest_ = newest->previous;
        }
    }

    // The bytes of the region in use, headers included.
    std::size_t used() const { return top_; }

private:
    struct alignas(alignment) Header {
        std::size_t size;       // bytes the block can hold, a multiple of the alignment
        std::uint32_t previous; // offset of the block below, when there is one
        bool released;
    };
    static_assert(sizeof(Header) == alignment);

    static constexpr std::size_t round_up(std::size_t size) {
        std::size_t at_least_one = size == 0 ? 1 : size;
        return (at_least_one + alignment - 1) & ~(alignment - 1);
    }
    static constexpr std::size_t round_down(std::size_t size) { return size & ~(alignment - 1); }

    Header* header_of(const void* block) const {
        return const_cast<Header*>(static_cast<const Header*>(block) - 1);
    }
    std::size_t offset_of(const Header* header) const {
        return static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(header) - base_);
    }

    unsigned char* base_;
    std::size_t end_;
    std::size_t top_ = 0;
    std::size_t newest_ = 0;
};

} // namespace quorlap::platform::unix_like
