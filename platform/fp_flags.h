// The raised-exception flags, read and cleared on the units themselves (on
// x86 the x87's and MXCSR's flags together, on 64-bit Arm FPSR's), for every
// platform and the tests' in-memory platform.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <optional>

#if defined(__x86_64__) || defined(__i386__)
#include "platform/sse.h"
#include "platform/x87.h"
#endif

namespace quorlap::platform {
namespace fp_flags {

#if defined(__x86_64__) || defined(__i386__)
// The same bit in the x87 status word and in MXCSR.
inline constexpr unsigned invalid = x87::invalid_bit;
inline constexpr unsigned divide_by_zero = x87::zero_divide_bit;
inline constexpr unsigned overflow = x87::overflow_bit;

// Raised on either unit.
inline unsigned raised() {
    unsigned flags = x87::read_status();
#if defined(__x86_64__)
    flags |= sse::read();
#endif
    return flags;
}

// The x87 clears single flags only through its stored environment, whose
// status word is its second 32-bit field; storing it masks every exception
// until the environment is loaded back.
inline void clear(unsigned flags) {
    std::uint32_t environment[7];
    __asm__ volatile("fnstenv %0" : "=m"(environment));
    environment[1] &= ~flags;
    __asm__ volatile("fldenv %0" : : "m"(environment));
#if defined(__x86_64__)
    sse::load(sse::read() & ~flags);
#endif
}
#elif defined(__aarch64__)
// FPSR's cumulative flags.
inline constexpr unsigned invalid = 0x01;
inline constexpr unsigned divide_by_zero = 0x02;
inline constexpr unsigned overflow = 0x04;

inline unsigned raised() {
    std::uint64_t status = 0;
    __asm__ volatile("mrs %0, fpsr" : "=r"(status));
    return static_cast<unsigned>(status);
}

inline void clear(unsigned flags) {
    std::uint64_t status = 0;
    __asm__ volatile("mrs %0, fpsr" : "=r"(status));
    status &= ~static_cast<std::uint64_t>(flags);
    __asm__ volatile("msr fpsr, %0" : : "r"(status));
}
#else
#error "no floating-point flags for this processor"
#endif

} // namespace fp_flags

// The exceptions that trap where traps can be had.
inline constexpr unsigned trapping_exceptions =
    fp_flags::invalid | fp_flags::divide_by_zero | fp_flags::overflow;

inline std::optional<FpTrapKind> take_raised_flag() {
    const unsigned raised = fp_flags::raised() & trapping_exceptions;
    if (raised == 0) return std::nullopt;
    fp_flags::clear(trapping_exceptions);
    if ((raised & fp_flags::invalid) != 0) return FpTrapKind::invalid;
    if ((raised & fp_flags::divide_by_zero) != 0) return FpTrapKind::divide_by_zero;
    return FpTrapKind::overflow;
}

} // namespace quorlap::platform
