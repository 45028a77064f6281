/*
 * Manages the list of chunks behind the header's inline functions, which cut copies from the
 * newest chunk and come here only to add or free chunks.
 */
#include "console/character_copies.h"

#include "platform/platform.h"

namespace quorlap::console {
namespace {

constexpr std::size_t usual_chunk = 512;

} // namespace

detail::CopyChunk* detail::copy_chunks = nullptr;

bool detail::add_copy_chunk(std::size_t size) {
    std::size_t capacity = size > usual_chunk ? size : usual_chunk;
    // Header and bytes are one block; a size of 10 gets 512 bytes, one of 600 gets 600.
    auto* chunk = static_cast<CopyChunk*>(platform::allocate(sizeof(CopyChunk) + capacity));
    if (chunk == nullptr) return false;
    *chunk = CopyChunk{copy_chunks, capacity, 0};
    copy_chunks = chunk;
    return true;
}

// Keeps the oldest chunk, the first one made, alone.
void detail::release_older_chunks() {
    // The list must not be empty here; release_character_copies checks that first.
    while (copy_chunks->next != nullptr) {
        CopyChunk* next = copy_chunks->next;
        platform::release(copy_chunks);
        copy_chunks = next;
    }
}

void release_character_storage() {
    release_character_copies();
    platform::release(detail::copy_chunks);
    detail::copy_chunks = nullptr;
}

} // namespace quorlap::console
