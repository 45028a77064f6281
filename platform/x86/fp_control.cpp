// Floating-point control shared by the x86 targets, Linux and Windows
// alike: the x87 control word, and on x86-64 MXCSR too, where the compiler
// does the arithmetic on SSE. Arming stays with each platform, since
// Windows keeps the armed words for its exception filter.
#include "platform/fp_testing.h"
#include "platform/platform.h"
#include "platform/sse.h"
#include "platform/x87.h"

#include <cstdint>

namespace quorlap::platform {

void set_fp_precision_53() {
    x87::load_control(x87::with_precision_53(x87::read_control()));
}

void clear_fp_status() {
    x87::reset_keeping_control();
#if defined(__x86_64__)
    sse::load(sse::read() & ~sse::flag_bits);
#endif
}

std::uint32_t testing::arithmetic_control() {
#if defined(__x86_64__)
    return sse::read();
#else
    return 0; // the program's arithmetic runs on the x87 alone
#endif
}

void testing::mask_fp_traps() {
    x87::load_control(x87::read_control() | x87::exception_bits);
#if defined(__x86_64__)
    sse::load(sse::read() | sse::mask_bits);
#endif
}

// Every x86 processor delivers the unmasked x87 and SSE exceptions.
bool fp_traps_take_effect() {
    return true;
}

} // namespace quorlap::platform
