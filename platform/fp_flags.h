// The raised-exception flags, read through <cfenv>, for processors whose
// traps cannot be had: the same on every target.
#pragma once

#include "platform/platform.h"

#include <cfenv>
#include <optional>

namespace quorlap::platform {

inline std::optional<FpTrapKind> take_raised_flag() {
    constexpr int trapping = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    const int raised = std::fetestexcept(trapping);
    if (raised == 0) return std::nullopt;
    std::feclearexcept(trapping);
    if ((raised & FE_INVALID) != 0) return FpTrapKind::invalid;
    if ((raised & FE_DIVBYZERO) != 0) return FpTrapKind::divide_by_zero;
    return FpTrapKind::overflow;
}

} // namespace quorlap::platform
