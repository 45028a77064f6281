// The statement's own copies of its character items, so the caller's text
// may change after the item call without effect.
#pragma once

#include <cstddef>

namespace quorlap::console {

namespace detail {
// The copies of a statement come out of chunks owned by the statement.
// Ending the statement empties them; the first chunk is kept for the next
// statement, so a usual statement allocates nothing.
struct CopyChunk {
    CopyChunk* next;
    std::size_t capacity;
    std::size_t used;
};
extern CopyChunk* copy_chunks; // newest first

// A chunk for size more bytes made the newest; false when none can be had.
bool add_copy_chunk(std::size_t size);
void release_older_chunks();
} // namespace detail

inline std::size_t copy_size(int length) {
    return length > 0 ? static_cast<std::size_t>(length) : 4;
}

// Whether the newest chunk holds a copy of length characters.
inline bool has_copy_room(int length) {
    using detail::copy_chunks;
    return copy_chunks != nullptr && copy_chunks->capacity - copy_chunks->used >= copy_size(length);
}

// False when the room cannot be had.
inline bool make_copy_room(int length) {
    return has_copy_room(length) || detail::add_copy_chunk(copy_size(length));
}

// Room for a copy of length characters (4 bytes for an empty text) in
// storage owned by the statement; nullptr when the storage cannot be had.
inline char* reserve_character_copy(int length) {
    using detail::copy_chunks;
    if (!make_copy_room(length)) return nullptr;
    char* copy = reinterpret_cast<char*>(copy_chunks + 1) + copy_chunks->used;
    copy_chunks->used += copy_size(length);
    return copy;
}

// Releases every copy made since the last release.
inline void release_character_copies() {
    using detail::copy_chunks;
    if (copy_chunks == nullptr) return;
    if (copy_chunks->next != nullptr) detail::release_older_chunks();
    copy_chunks->used = 0;
}

// Also hands back the storage kept between statements.
void release_character_storage();

} // namespace quorlap::console
