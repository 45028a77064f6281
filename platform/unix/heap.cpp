// The program's heap: its first blocks come from an arena in the program's
// own storage, which exists from process start, so start-up has nothing to
// create; what the arena cannot hold is mapped from the kernel a block at a
// time. The run-time's blocks are few and live long; only a very large
// environment or statement outgrows the arena.
#include "platform/platform.h"
#include "platform/unix/heap_arena.h"
#include "platform/unix/kernel.h"

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define QUORLAP_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORLAP_HEAP_SANITIZED 1
#endif
#endif

#ifdef QUORLAP_HEAP_SANITIZED
#include <cstdlib>
#endif

namespace quorlap::platform {
namespace {

// Enough for the statement buffer, the units and the start-up copies of a
// usual environment. Under AddressSanitizer every block comes from malloc,
// so that each keeps its guard zones.
#ifdef QUORLAP_HEAP_SANITIZED
constexpr std::size_t arena_size = 0;
#else
constexpr std::size_t arena_size = 64 * 1024;
#endif

alignas(unix_like::HeapArena::alignment) unsigned char arena_region[arena_size + 1];
constinit unix_like::HeapArena arena{arena_region, arena_size};

#ifdef QUORLAP_HEAP_SANITIZED
void* from_beyond(std::size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}
void* resized_beyond(void* block, std::size_t size) {
    return std::realloc(block, size == 0 ? 1 : size);
}
void release_beyond(void* block) {
    std::free(block);
}
#else
// A mapped block: whole pages, the first bytes of which record how many.
struct alignas(unix_like::HeapArena::alignment) Mapping {
    std::size_t size;
};
constexpr std::size_t page_size = 4096;

std::size_t pages_for(std::size_t size) {
    std::size_t wanted = size + sizeof(Mapping);
    if (wanted < size) return 0;
    std::size_t rounded = (wanted + page_size - 1) & ~(page_size - 1);
    return rounded < wanted ? 0 : rounded;
}

Mapping* mapping_of(void* block) {
    return static_cast<Mapping*>(block) - 1;
}

void* from_beyond(std::size_t size) {
    std::size_t mapped = pages_for(size);
    if (mapped == 0) return nullptr;
    long at = kernel::map_memory(mapped, kernel::private_anonymous);
    if (kernel::failed(at)) return nullptr;
    auto* mapping = reinterpret_cast<Mapping*>(at);
    mapping->size = mapped;
    return mapping + 1;
}

// The kernel moves the pages rather than their bytes.
void* resized_beyond(void* block, std::size_t size) {
    std::size_t mapped = pages_for(size);
    if (mapped == 0) return nullptr;
    Mapping* mapping = mapping_of(block);
    if (mapped == mapping->size) return block;
    long at = kernel::remap_memory(mapping, mapping->size, mapped);
    if (kernel::failed(at)) return nullptr;
    mapping = reinterpret_cast<Mapping*>(at);
    mapping->size = mapped;
    return mapping + 1;
}

void release_beyond(void* block) {
    Mapping* mapping = mapping_of(block);
    kernel::unmap_memory(mapping, mapping->size);
}
#endif

} // namespace

void* allocate(std::size_t size) {
    void* block = arena.allocate(size);
    return block != nullptr ? block : from_beyond(size);
}

void* reallocate(void* block, std::size_t size) {
    if (block == nullptr) return allocate(size);
    if (!arena.owns(block)) return resized_beyond(block, size);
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
        release_beyond(block);
    }
}

} // namespace quorlap::platform
