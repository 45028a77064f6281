// Floating-point control on 64-bit Arm. The run-time speaks in x87 control
// words; here they are carried over to FPCR's trap enables and rounding
// mode. binary64 always has its 53-bit significand, so the precision field
// needs nothing. Many cores (and qemu) have no trap enables: asking for
// them changes nothing, and fp_traps_take_effect says so.
#include "platform/fp_flags.h"
#include "platform/fp_testing.h"
#include "platform/platform.h"
#include "platform/x87.h"

#include <cstdint>

namespace quorlap::platform {
namespace {

// FPCR's trap enables sit 8 bits above FPSR's flags of the same kind.
constexpr int enable_shift = 8;
constexpr std::uint64_t invalid_enable = 0x0100;
constexpr std::uint64_t divide_by_zero_enable = 0x0200;
constexpr std::uint64_t overflow_enable = 0x0400;
constexpr std::uint64_t underflow_enable = 0x0800;
constexpr std::uint64_t inexact_enable = 0x1000;
constexpr std::uint64_t input_denormal_enable = 0x8000;
constexpr std::uint64_t all_enables = invalid_enable | divide_by_zero_enable | overflow_enable |
                                      underflow_enable | inexact_enable | input_denormal_enable;
constexpr std::uint64_t trapping_enables = std::uint64_t{trapping_exceptions} << enable_shift;
// FPSR's five IEEE flags.
constexpr unsigned ieee_flags = 0x1F;
constexpr int rounding_shift = 22;
constexpr std::uint64_t rounding_bits = std::uint64_t{3} << rounding_shift;

std::uint64_t read_fpcr() {
    std::uint64_t value = 0;
    __asm__ volatile("mrs %0, fpcr" : "=r"(value));
    return value;
}

void write_fpcr(std::uint64_t value) {
    __asm__ volatile("msr fpcr, %0" : : "r"(value));
}

struct MaskBit {
    std::uint16_t x87_mask;
    std::uint64_t enable;
};

// The x87 masks that have a counterpart here. The denormal-operand kind
// stays masked.
constexpr MaskBit mask_bits[] = {
    {x87::invalid_bit, invalid_enable},   {x87::zero_divide_bit, divide_by_zero_enable},
    {x87::overflow_bit, overflow_enable}, {x87::underflow_bit, underflow_enable},
    {x87::inexact_bit, inexact_enable},
};

// FPCR's rounding mode for each value of the x87's two-bit field (nearest,
// down, up, toward zero); FPCR orders them nearest, up, down, toward zero.
constexpr std::uint64_t rounding_modes[] = {0, 2, 1, 3};

} // namespace

void set_fp_precision_53() {}

void clear_fp_status() {
    fp_flags::clear(ieee_flags);
}

std::uint16_t fp_control_word() {
    const std::uint64_t control = read_fpcr();
    // Read back as the x87 would: bit 6 set, the denormal kind masked.
    unsigned word = x87::precision_53 | x87::reserved_bit_6 | x87::denormal_bit;
    for (const MaskBit& bit : mask_bits) {
        if ((control & bit.enable) == 0) word |= bit.x87_mask;
    }
    const std::uint64_t rounding = (control & rounding_bits) >> rounding_shift;
    for (unsigned field = 0; field < 4; ++field) {
        if (rounding_modes[field] == rounding) word |= field << x87::rounding_shift;
    }
    return static_cast<std::uint16_t>(word);
}

void set_fp_control_word(std::uint16_t word) {
    std::uint64_t control = read_fpcr() & ~(all_enables | rounding_bits);
    for (const MaskBit& bit : mask_bits) {
        if ((word & bit.x87_mask) == 0) control |= bit.enable;
    }
    control |= rounding_modes[(word & x87::rounding_control) >> x87::rounding_shift]
               << rounding_shift;
    // A core that has no trap enables keeps them at zero whatever is written.
    write_fpcr(control);
}

// No SSE state here.
std::uint32_t testing::sse_control_status() {
    return 0;
}

// Read back from FPCR: a core without trap enables keeps them at zero.
bool fp_traps_take_effect() {
    return (read_fpcr() & trapping_enables) == trapping_enables;
}

} // namespace quorlap::platform
