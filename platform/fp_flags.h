// The raised-exception flags, read and cleared on the units themselves, for
// every platform and the tests' in-memory platform. Each processor's folder
// has its fp_flags.h (invalid, divide_by_zero and overflow, raised() and
// clear()); the build names it in QUORLAP_PROCESSOR_FP_FLAGS.
#pragma once

#include "platform/platform.h"

#include <optional>

#ifndef QUORLAP_PROCESSOR_FP_FLAGS
#error "no floating-point flags for this processor: cmake/processor.cmake names its folder"
#endif
#include QUORLAP_PROCESSOR_FP_FLAGS

namespace quorlap::platform {

// The exceptions that trap where traps can be had.
inline constexpr unsigned trapping_exceptions =
    fp_flags::invalid | fp_flags::divide_by_zero | fp_flags::overflow;

// The kind reported for a set of raised (or trapped) flags: invalid before
// division by zero before overflow, wherever the set comes from.
inline std::optional<FpTrapKind> first_trap_kind(unsigned flags) {
    if ((flags & fp_flags::invalid) != 0) return FpTrapKind::invalid;
    if ((flags & fp_flags::divide_by_zero) != 0) return FpTrapKind::divide_by_zero;
    if ((flags & fp_flags::overflow) != 0) return FpTrapKind::overflow;
    return std::nullopt;
}

inline std::optional<FpTrapKind> take_raised_flag() {
    const unsigned raised = fp_flags::raised() & trapping_exceptions;
    if (raised == 0) return std::nullopt;
    fp_flags::clear(trapping_exceptions);
    return first_trap_kind(raised);
}

} // namespace quorlap::platform
