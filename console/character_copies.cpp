#include "console/character_copies.h"

#include "platform/platform.h"

#include <cstring>

namespace quorlap::console {
namespace {

struct CopyBlock {
    CopyBlock* next;
    // the text follows
};

CopyBlock* copies = nullptr;

} // namespace

char* add_character_copy(const char* text, int length) {
    std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 4;
    auto* block = static_cast<CopyBlock*>(platform::allocate(sizeof(CopyBlock) + size));
    if (block == nullptr) return nullptr;
    block->next = copies;
    copies = block;
    char* copy = reinterpret_cast<char*>(block + 1);
    if (length > 0) std::memcpy(copy, text, size);
    return copy;
}

void release_character_copies() {
    while (copies != nullptr) {
        CopyBlock* next = copies->next;
        platform::release(copies);
        copies = next;
    }
}

} // namespace quorlap::console
