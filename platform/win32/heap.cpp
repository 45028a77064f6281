#include "platform/win32/win32.h"

namespace quorlap::platform {
namespace {

HANDLE heap = nullptr;

// Tests use the allocator without the process entry: the heap comes into
// being on first use then.
HANDLE the_heap() {
    if (heap == nullptr) win32::create_heap();
    return heap;
}

SIZE_T at_least_one(std::size_t size) {
    return size == 0 ? 1 : size;
}

} // namespace

bool win32::create_heap() {
    if (heap == nullptr) heap = HeapCreate(0, 0, 0);
    return heap != nullptr;
}

void* allocate(std::size_t size) {
    HANDLE from = the_heap();
    if (from == nullptr) return nullptr;
    return HeapAlloc(from, 0, at_least_one(size));
}

void* reallocate(void* block, std::size_t size) {
    if (block == nullptr) return allocate(size);
    return HeapReAlloc(the_heap(), 0, block, at_least_one(size));
}

void release(void* block) {
    if (block != nullptr) HeapFree(the_heap(), 0, block);
}

} // namespace quorlap::platform
