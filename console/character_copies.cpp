#include "console/character_copies.h"

#include "platform/platform.h"

#include <cstring>

namespace quorlap::console {
namespace {

// The copies of a statement come out of chunks owned by the statement.
// Ending the statement empties them; the first chunk is kept for the next
// statement, so a usual statement allocates nothing.
struct CopyChunk {
    CopyChunk* next;
    std::size_t capacity;
    std::size_t used;
};

constexpr std::size_t usual_chunk = 512;

CopyChunk* chunks = nullptr; // newest first

char* chunk_bytes(CopyChunk* chunk) {
    return reinterpret_cast<char*>(chunk + 1);
}

} // namespace

char* add_character_copy(const char* text, int length) {
    std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 4;
    if (chunks == nullptr || chunks->capacity - chunks->used < size) {
        std::size_t capacity = size > usual_chunk ? size : usual_chunk;
        auto* chunk = static_cast<CopyChunk*>(platform::allocate(sizeof(CopyChunk) + capacity));
        if (chunk == nullptr) return nullptr;
        *chunk = CopyChunk{chunks, capacity, 0};
        chunks = chunk;
    }
    char* copy = chunk_bytes(chunks) + chunks->used;
    chunks->used += size;
    if (length > 0) std::memcpy(copy, text, size);
    return copy;
}

void release_character_copies() {
    while (chunks != nullptr && chunks->next != nullptr) {
        CopyChunk* next = chunks->next;
        platform::release(chunks);
        chunks = next;
    }
    if (chunks != nullptr) chunks->used = 0;
}

void release_character_storage() {
    release_character_copies();
    platform::release(chunks);
    chunks = nullptr;
}

} // namespace quorlap::console
