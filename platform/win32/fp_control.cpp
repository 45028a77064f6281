// Floating-point control on Windows: the x87 control word, and on x86-64
// MXCSR too, where the compiler does the arithmetic on SSE.
#include "platform/fp_testing.h"
#include "platform/sse.h"
#include "platform/win32/win32.h"
#include "platform/x87.h"

#include <optional>

namespace quorlap::platform {
namespace {

std::uint16_t armed_word = x87::initial_control;
#if defined(__x86_64__)
std::uint32_t armed_mxcsr = sse::mask_bits;
#endif

constexpr std::uint16_t trapping_bits = x87::invalid_bit | x87::zero_divide_bit | x87::overflow_bit;

} // namespace

void win32::reset_fp_unit_to_armed() {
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

void unmask_fp_traps() {
    armed_word = x87::armed(x87::read_control());
    x87::load_control(armed_word);
#if defined(__x86_64__)
    armed_mxcsr = sse::armed(sse::read());
    sse::load(armed_mxcsr);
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

// Read from the units themselves: the program links no C library to ask.
std::optional<FpTrapKind> take_raised_fp_exception() {
    std::uint32_t raised = x87::read_status();
#if defined(__x86_64__)
    raised |= sse::read();
#endif
    raised &= trapping_bits;
    if (raised == 0) return std::nullopt;
    x87::clear_exceptions();
#if defined(__x86_64__)
    sse::load(sse::read() & ~sse::flag_bits);
#endif
    if ((raised & x87::invalid_bit) != 0) return FpTrapKind::invalid;
    if ((raised & x87::zero_divide_bit) != 0) return FpTrapKind::divide_by_zero;
    return FpTrapKind::overflow;
}

} // namespace quorlap::platform
