// The C library functions the program's code and the compiler call, for the
// program that is linked without the C library. Plain loops: the program
// copies and scans a few bytes at a time. This file is built so that the
// compiler cannot turn the loops back into calls to the functions themselves.
// memcmp and strchr are every system's (platform/plain_c_library.cpp).
#include <cstddef>

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t count) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    for (std::size_t index = 0; index < count; ++index) to[index] = from[index];
    return destination;
}

// Overlapping blocks are copied as if through a buffer.
void* memmove(void* destination, const void* source, std::size_t count) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    if (to < from) {
        for (std::size_t index = 0; index < count; ++index) to[index] = from[index];
    } else {
        for (std::size_t index = count; index > 0; --index) to[index - 1] = from[index - 1];
    }
    return destination;
}

void* memset(void* destination, int value, std::size_t count) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto byte = static_cast<unsigned char>(value);
    for (std::size_t index = 0; index < count; ++index) to[index] = byte;
    return destination;
}

void* memchr(const void* block, int value, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    const auto byte = static_cast<unsigned char>(value);
    for (std::size_t index = 0; index < count; ++index) {
        if (bytes[index] == byte) return const_cast<unsigned char*>(bytes + index);
    }
    return nullptr;
}

std::size_t strlen(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

} // extern "C"
