// Floating-point control on 64-bit RISC-V: the unit has accrued flags but
// no trap enables at all, so the traps are never armed and every result is
// checked as it is stored. binary64 always has its 53-bit significand, so
// the precision needs nothing.
#include "platform/fp_flags.h"
#include "platform/fp_testing.h"
#include "platform/platform.h"

#include <cstdint>

namespace quorlap::platform {
namespace {

// fflags' five IEEE flags.
constexpr unsigned ieee_flags = 0x1F;

} // namespace

void set_fp_precision_53() {}

void clear_fp_status() {
    fp_flags::clear(ieee_flags);
}

void unmask_fp_traps() {}

// fcsr: the rounding mode (bits 5 to 7) above the flags.
std::uint32_t testing::arithmetic_control() {
    unsigned long value = 0;
    __asm__ volatile("frcsr %0" : "=r"(value));
    return static_cast<std::uint32_t>(value);
}

void testing::mask_fp_traps() {}

bool fp_traps_take_effect() {
    return false;
}

} // namespace quorlap::platform
