// The raised-exception flags, read through <cfenv>: for the Linux targets
// (on x86 the x87's and MXCSR's flags together, on 64-bit Arm FPSR's) and
// the tests' in-memory platform. The Windows program links no C library and
// reads its units itself (win32/fp_control.cpp).
#pragma once

#include "platform/platform.h"

#include <cfenv>
#include <optional>

namespace quorlap::platform {

// The exceptions that trap where traps can be had.
inline constexpr int trapping_exceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

inline std::optional<FpTrapKind> take_raised_flag() {
    const int raised = std::fetestexcept(trapping_exceptions);
    if (raised == 0) return std::nullopt;
    std::feclearexcept(trapping_exceptions);
    if ((raised & FE_INVALID) != 0) return FpTrapKind::invalid;
    if ((raised & FE_DIVBYZERO) != 0) return FpTrapKind::divide_by_zero;
    return FpTrapKind::overflow;
}

} // namespace quorlap::platform
