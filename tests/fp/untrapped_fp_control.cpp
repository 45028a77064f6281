// Floating-point control as on a processor without trap enables: the word
// the run-time asks for is kept, but every exception stays masked as the
// process started, and the run-time is told that traps do not take effect.
// The program built with it checks every result it stores, on any machine.
#include "platform/platform.h"
#include "platform/x87.h"

#include <cfenv>
#include <cstdint>

namespace quorlap::platform {
namespace {

std::uint16_t requested_word = x87::initial_control;

} // namespace

void set_fp_precision_53() {
#if defined(__x86_64__) || defined(__i386__)
    x87::load_control(x87::with_precision_53(x87::read_control()));
#endif
}

void clear_fp_status() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

std::uint16_t fp_control_word() {
    return requested_word;
}

void set_fp_control_word(std::uint16_t word) {
    requested_word = word;
}

bool fp_traps_take_effect() {
    return false;
}

} // namespace quorlap::platform
