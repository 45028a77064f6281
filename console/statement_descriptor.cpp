/*
 * Manages the two heap blocks behind the shared descriptor: the item bytes and the table of
 * targets. create allocates only the bytes; the table gets its storage when the first reference is
 * added. Growth may move either block, so places in them are kept as offsets and indexes.
 */
#include "console/statement_descriptor.h"

#include "platform/platform.h"

namespace quorlap::console {
namespace {

constexpr std::uint32_t initial_references = 16;

} // namespace

constinit StatementDescriptor detail::shared_descriptor;

bool StatementDescriptor::create() {
    bytes_ = static_cast<std::uint8_t*>(platform::allocate(descriptor_initial_size));
    if (bytes_ == nullptr) return false;
    capacity_ = descriptor_initial_size;
    length_ = 0;
    return true;
}

void StatementDescriptor::destroy() {
    platform::release(bytes_);
    platform::release(static_cast<void*>(references_));
    *this = StatementDescriptor{};
}

bool StatementDescriptor::grow() {
    auto* grown =
        static_cast<std::uint8_t*>(platform::reallocate(bytes_, capacity_ + descriptor_growth));
    // On failure the pointer and capacity stay as they were.
    if (grown == nullptr) return false;
    bytes_ = grown;
    capacity_ += descriptor_growth;
    return true;
}

bool StatementDescriptor::grow_references() {
    // Capacity runs 0, 16, 32, 64.
    std::uint32_t wanted = reference_capacity_ == 0 ? initial_references : reference_capacity_ * 2;
    void* grown = platform::reallocate(static_cast<void*>(references_), wanted * sizeof(void*));
    if (grown == nullptr) return false;
    references_ = static_cast<void**>(grown);
    reference_capacity_ = wanted;
    return true;
}

} // namespace quorlap::console
