// Floating-point control on 64-bit Arm: the traps are FPCR's trap enables.
// binary64 always has its 53-bit significand, so the precision needs
// nothing. Many cores (and qemu) have no trap enables: asking for them
// changes nothing, and fp_traps_take_effect says so.
#include "platform/fp_flags.h"
#include "platform/fp_testing.h"
#include "platform/platform.h"

#include <cfenv>
#include <cstdint>

namespace quorlap::platform {

void set_fp_precision_53() {}

void clear_fp_status() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

void unmask_fp_traps() {
    // Either call fails without effect on a core that has no trap enables.
    fedisableexcept(FE_ALL_EXCEPT & ~trapping_exceptions);
    feenableexcept(trapping_exceptions);
}

std::uint32_t testing::arithmetic_control() {
    std::uint64_t fpcr = 0;
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
    return static_cast<std::uint32_t>(fpcr);
}

void testing::mask_fp_traps() {
    fedisableexcept(FE_ALL_EXCEPT);
}

// Read back from FPCR: a core without trap enables keeps them at zero.
bool fp_traps_take_effect() {
    return (fegetexcept() & trapping_exceptions) == trapping_exceptions;
}

} // namespace quorlap::platform
