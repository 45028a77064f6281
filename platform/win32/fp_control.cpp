// Floating-point control on Windows: the armed words, which the exception
// filter loads again after a trap. The raised flags are fp_flags.h's and the
// rest of the x86 control is shared with Linux (platform/x86_fp_control.cpp).
#include "platform/fp_flags.h"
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

} // namespace

void win32::reset_fp_unit_to_armed() {
    x87::reset_loading_control(armed_word);
#if defined(__x86_64__)
    sse::load(armed_mxcsr & ~sse::flag_bits);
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

// Read from the units themselves, as on Linux: the program links no C
// library to ask.
std::optional<FpTrapKind> take_raised_fp_exception() {
    return take_raised_flag();
}

} // namespace quorlap::platform
