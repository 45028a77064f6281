#include "console/statement_descriptor.h"

#include "platform/platform.h"

namespace quorlap::console {
namespace {

StatementDescriptor shared_descriptor;

constexpr std::uint32_t initial_references = 16;

} // namespace

StatementDescriptor& statement_descriptor() {
    return shared_descriptor;
}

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

void StatementDescriptor::clear() {
    length_ = 0;
    reference_count_ = 0;
}

bool StatementDescriptor::make_room() {
    if (capacity_ - length_ >= descriptor_low_water) return true;
    auto* grown =
        static_cast<std::uint8_t*>(platform::reallocate(bytes_, capacity_ + descriptor_growth));
    if (grown == nullptr) return false;
    bytes_ = grown;
    capacity_ += descriptor_growth;
    return true;
}

void StatementDescriptor::put_byte(std::uint8_t byte) {
    bytes_[length_++] = byte;
}

void StatementDescriptor::put_u32(std::uint32_t value) {
    put_u32_at(length_, value);
    length_ += 4;
}

void StatementDescriptor::put_byte_at(std::size_t offset, std::uint8_t byte) {
    bytes_[offset] = byte;
}

void StatementDescriptor::put_u32_at(std::size_t offset, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes_[offset++] = static_cast<std::uint8_t>(value >> shift);
    }
}

std::uint32_t StatementDescriptor::u32_at(std::size_t offset) const {
    return static_cast<std::uint32_t>(bytes_[offset]) |
           static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
}

bool StatementDescriptor::add_reference(void* target, std::uint32_t& index) {
    if (reference_count_ == reference_capacity_) {
        std::uint32_t wanted =
            reference_capacity_ == 0 ? initial_references : reference_capacity_ * 2;
        void* grown = platform::reallocate(static_cast<void*>(references_), wanted * sizeof(void*));
        if (grown == nullptr) return false;
        references_ = static_cast<void**>(grown);
        reference_capacity_ = wanted;
    }
    index = reference_count_;
    references_[reference_count_++] = target;
    return true;
}

} // namespace quorlap::console
