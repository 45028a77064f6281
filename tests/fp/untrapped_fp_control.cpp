// Floating-point control as on a processor without trap enables: asking for
// the traps changes nothing, every exception stays masked as the process
// started, and the run-time is told that traps do not take effect.
// The program built with it checks every result it stores, on any machine.
#include "platform/platform.h"
#include "platform/x86/x87.h"

#include <cfenv>
#include <cstdint>

namespace quorlap::platform {

void set_fp_precision_53() {
#if defined(__x86_64__) || defined(__i386__)
    x87::load_control(x87::with_precision_53(x87::read_control()));
#endif
}

void clear_fp_status() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

void unmask_fp_traps() {}

bool fp_traps_take_effect() {
    return false;
}

} // namespace quorlap::platform
