// The C library functions that every program linked without a C library
// carries alike, whatever its system and processor: a byte at a time, since
// the program compares and searches a few bytes at a time. Built, as each
// system's c_library.cpp is, so that the compiler cannot turn the loops back
// into calls to the functions themselves.
#include <cstddef>

extern "C" {

// Bytes compare as unsigned char, as the C library's do.
int memcmp(const void* left, const void* right, std::size_t count) {
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    for (std::size_t at = 0; at < count; ++at) {
        if (a[at] != b[at]) return a[at] < b[at] ? -1 : 1;
    }
    return 0;
}

// The terminating NUL counts as part of the string: searching for it finds
// the string's end.
char* strchr(const char* text, int value) {
    const char wanted = static_cast<char>(value);
    for (;; ++text) {
        if (*text == wanted) return const_cast<char*>(text);
        if (*text == '\0') return nullptr;
    }
}

} // extern "C"
