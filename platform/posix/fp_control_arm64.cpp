// Floating-point control on 64-bit Arm. The run-time speaks in x87 control
// words; here they are carried over to FPCR's trap enables and rounding
// mode. binary64 always has its 53-bit significand, so the precision field
// needs nothing. Many cores (and qemu) have no trap enables: asking for
// them changes nothing, and fp_traps_take_effect says so.
#include "platform/fp_flags.h"
#include "platform/platform.h"
#include "platform/x87.h"

#include <cfenv>
#include <cstdint>

namespace quorlap::platform {
namespace {

struct MaskBit {
    std::uint16_t x87_mask;
    int exception;
};

// The x87 masks that have a counterpart here. The denormal-operand kind has
// none in <cfenv>; it stays masked.
constexpr MaskBit mask_bits[] = {
    {0x0001, FE_INVALID},   {0x0004, FE_DIVBYZERO}, {0x0008, FE_OVERFLOW},
    {0x0010, FE_UNDERFLOW}, {0x0020, FE_INEXACT},
};
constexpr std::uint16_t denormal_mask = 0x0002;
// Bit 6 of the x87 word always reads back as 1.
constexpr std::uint16_t reserved_bit = 0x0040;
constexpr int rounding_shift = 10;

// x87 rounding control, in the order of its two-bit field.
constexpr int rounding_modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

int enabled_exceptions(std::uint16_t word) {
    int enabled = 0;
    for (const MaskBit& bit : mask_bits) {
        if ((word & bit.x87_mask) == 0) enabled |= bit.exception;
    }
    return enabled;
}

} // namespace

void set_fp_precision_53() {}

void clear_fp_status() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

std::uint16_t fp_control_word() {
    const int enabled = fegetexcept();
    unsigned word = x87::precision_53 | reserved_bit | denormal_mask;
    for (const MaskBit& bit : mask_bits) {
        if ((enabled & bit.exception) == 0) word |= bit.x87_mask;
    }
    const int rounding = std::fegetround();
    for (unsigned field = 0; field < 4; ++field) {
        if (rounding_modes[field] == rounding) word |= field << rounding_shift;
    }
    return static_cast<std::uint16_t>(word);
}

void set_fp_control_word(std::uint16_t word) {
    const int enabled = enabled_exceptions(word);
    // Either call fails without effect on a core that has no trap enables.
    fedisableexcept(FE_ALL_EXCEPT & ~enabled);
    feenableexcept(enabled);
    std::fesetround(rounding_modes[(word >> rounding_shift) & 3]);
}

// No SSE state here.
std::uint32_t sse_control_status() {
    return 0;
}

// Read back from FPCR: a core without trap enables keeps them at zero.
bool fp_traps_take_effect() {
    return (fegetexcept() & trapping_exceptions) == trapping_exceptions;
}

} // namespace quorlap::platform
