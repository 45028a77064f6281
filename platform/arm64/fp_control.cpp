// Floating-point control on 64-bit Arm: the traps are FPCR's trap enables,
// read and written on the unit itself. binary64 always has its 53-bit
// significand, so the precision needs nothing. Many cores (and qemu) have
// no trap enables: asking for them changes nothing, and
// fp_traps_take_effect says so.
#include "platform/fp_flags.h"
#include "platform/fp_testing.h"
#include "platform/platform.h"

#include <cstdint>

namespace quorlap::platform {
namespace {

// FPSR's five IEEE flags; FPCR's trap enables for them sit 8 bits higher.
constexpr unsigned ieee_flags = 0x1F;
constexpr int enable_shift = 8;
constexpr std::uint64_t ieee_enables = std::uint64_t{ieee_flags} << enable_shift;
constexpr std::uint64_t trapping_enables = std::uint64_t{trapping_exceptions} << enable_shift;

std::uint64_t read_fpcr() {
    std::uint64_t value = 0;
    __asm__ volatile("mrs %0, fpcr" : "=r"(value));
    return value;
}

// A core that has no trap enables keeps them at zero whatever is written.
void write_fpcr(std::uint64_t value) {
    __asm__ volatile("msr fpcr, %0" : : "r"(value));
}

} // namespace

void set_fp_precision_53() {}

void clear_fp_status() {
    fp_flags::clear(ieee_flags);
}

void unmask_fp_traps() {
    write_fpcr((read_fpcr() & ~ieee_enables) | trapping_enables);
}

std::uint32_t testing::arithmetic_control() {
    return static_cast<std::uint32_t>(read_fpcr());
}

void testing::mask_fp_traps() {
    write_fpcr(read_fpcr() & ~ieee_enables);
}

// Read back from FPCR: a core without trap enables keeps them at zero.
bool fp_traps_take_effect() {
    return (read_fpcr() & trapping_enables) == trapping_enables;
}

} // namespace quorlap::platform
