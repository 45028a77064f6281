// What a failed assert calls, in the builds that keep assertions (NDEBUG
// unset): the report names the file, the line, the function where the C
// library's assert gives it, and the expression.
#include "platform/failed_check.h"

namespace {

// The line number in decimal, in storage of its own.
char line_digits[12];

const char* decimal(unsigned value) {
    char* at = line_digits + sizeof line_digits - 1;
    *at = '\0';
    do {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return at;
}

[[noreturn]] void report(const char* expression, const char* file, unsigned line,
                         const char* function) {
    const char* const parts[] = {file,
                                 ":",
                                 decimal(line),
                                 ": ",
                                 function,
                                 function != nullptr ? ": " : "",
                                 "assertion failed: ",
                                 expression};
    quorlap::platform::end_on_failed_check(parts, sizeof parts / sizeof parts[0]);
}

} // namespace

extern "C" {

#if defined(_WIN32)
[[noreturn]] void _assert(const char* expression, const char* file, unsigned line) {
    report(expression, file, line, nullptr);
}

// The headers declare _assert as imported from the C run-time's DLL, so
// that a call goes through the import's pointer: this is that pointer.
#if defined(__i386__)
#define QUORLAP_ASSERT_IMPORT "__imp___assert"
#else
#define QUORLAP_ASSERT_IMPORT "__imp__assert"
#endif
[[gnu::used]] extern void (*const quorlap_assert_import)(
    const char*, const char*, unsigned) __asm__(QUORLAP_ASSERT_IMPORT) = _assert;
#else
[[noreturn]] void __assert_fail(const char* expression, const char* file, unsigned line,
                                const char* function) noexcept {
    report(expression, file, line, function);
}
#endif

} // extern "C"
