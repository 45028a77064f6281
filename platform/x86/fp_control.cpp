// Floating-point control on x86, Linux and Windows alike: the x87 control
// word, and on x86-64 MXCSR too, where the compiler does the arithmetic on
// SSE. The armed words are kept for an exception filter that must load them
// again after a trap.
#include "platform/x86/fp_control.h"

#include "platform/fp_testing.h"
#include "platform/platform.h"
#include "platform/x86/sse.h"
#include "platform/x86/x87.h"

#include <cstdint>

namespace quorlap::platform {
namespace {

std::uint16_t armed_word = x87::initial_control;
#if defined(__x86_64__)
std::uint32_t armed_mxcsr = sse::mask_bits;
#endif

} // namespace

void unmask_fp_traps() {
    armed_word = x87::armed(x87::read_control());
    x87::load_control(armed_word);
#if defined(__x86_64__)
    armed_mxcsr = sse::armed(sse::read());
    sse::load(armed_mxcsr);
#endif
}

void x86::reset_fp_unit_to_armed() {
    x87::reset_loading_control(armed_word);
#if defined(__x86_64__)
    sse::load(armed_mxcsr & ~sse::flag_bits);
#endif
}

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
