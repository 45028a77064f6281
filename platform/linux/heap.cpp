// The program's heap: its first blocks come from an arena in the program's
// own storage, which exists from process start, so start-up has nothing to
// create; what the arena cannot hold comes from malloc. The run-time's
// blocks are few and live long, and malloc's bookkeeping cost more than the
// rest of their set-up.
#include "platform/linux/heap_arena.h"
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

namespace quorlap::platform {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define QUORLAP_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORLAP_HEAP_SANITIZED 1
#endif
#endif

// Enough for the statement buffer, the units and the start-up copies of a
// usual environment. Under AddressSanitizer every block comes from malloc,
// so that each keeps its guard zones.
#ifdef QUORLAP_HEAP_SANITIZED
constexpr std::size_t arena_size = 0;
#else
constexpr std::size_t arena_size = 64 * 1024;
#endif

alignas(posix::HeapArena::alignment) unsigned char arena_region[arena_size + 1];
constinit posix::HeapArena arena{arena_region, arena_size};

void* from_malloc(std::size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

void* allocate(std::size_t size) {
    void* block = arena.allocate(size);
    return block != nullptr ? block : from_malloc(size);
}

void* reallocate(void* block, std::size_t size) {
    if (block == nullptr) return allocate(size);
    if (!arena.owns(block)) return std::realloc(block, size == 0 ? 1 : size);
    if (arena.resize_in_place(block, size)) return block;
    void* moved = allocate(size);
    if (moved == nullptr) return nullptr;
    std::size_t kept = arena.capacity(block);
    std::memcpy(moved, block, kept < size ? kept : size);
    arena.release(block);
    return moved;
}

void release(void* block) {
    if (block == nullptr) return;
    if (arena.owns(block)) {
        arena.release(block);
    } else {
        std::free(block);
    }
}

} // namespace quorlap::platform
