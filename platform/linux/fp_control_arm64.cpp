// Floating-point control on 64-bit Arm. The run-time speaks in x87 control
// words; here they are carried over to FPCR's trap enables and rounding
// mode. binary64 always has its 53-bit significand, so the precision field
// needs nothing. Many cores (and qemu) have no trap enables: asking for
// them changes nothing, and fp_traps_take_effect says so.
#include "platform/fp_flags.h"
#include "platform/fp_testing.h"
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
    {x87::invalid_bit, FE_INVALID},   {x87::zero_divide_bit, FE_DIVBYZERO},
    {x87::overflow_bit, FE_OVERFLOW}, {x87::underflow_bit, FE_UNDERFLOW},
    {x87::inexact_bit, FE_INEXACT},
};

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
    // Read back as the x87 would: bit 6 set, the denormal kind masked.
    unsigned word = x87::precision_53 | x87::reserved_bit_6 | x87::denormal_bit;
    for (const MaskBit& bit : mask_bits) {
        if ((enabled & bit.exception) == 0) word |= bit.x87_mask;
    }
    const int rounding = std::fegetround();
    for (unsigned field = 0; field < 4; ++field) {
        if (rounding_modes[field] == rounding) word |= field << x87::rounding_shift;
    }
    return static_cast<std::uint16_t>(word);
}

void set_fp_control_word(std::uint16_t word) {
    const int enabled = enabled_exceptions(word);
    // Either call fails without effect on a core that has no trap enables.
    fedisableexcept(FE_ALL_EXCEPT & ~enabled);
    feenableexcept(enabled);
    std::fesetround(rounding_modes[(word & x87::rounding_control) >> x87::rounding_shift]);
}

// No SSE state here.
std::uint32_t testing::sse_control_status() {
    return 0;
}

// Read back from FPCR: a core without trap enables keeps them at zero.
bool fp_traps_take_effect() {
    return (fegetexcept() & trapping_exceptions) == trapping_exceptions;
}

} // namespace quorlap::platform
