// The raised-exception flags, read and cleared on the floating-point units
// themselves, for processors whose traps cannot be had: the same on every
// Linux target.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <optional>

#if defined(__x86_64__) || defined(__i386__)
#include "platform/x87.h"
#endif

namespace quorlap::platform {

#if defined(__x86_64__)
// MXCSR, where the compiler does the arithmetic on SSE. Its flags are the
// x87's six, at the same bits.
inline std::uint32_t read_mxcsr() {
    std::uint32_t value = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(value));
    return value;
}

inline void load_mxcsr(std::uint32_t value) {
    __asm__ volatile("ldmxcsr %0" : : "m"(value));
}
#endif

namespace fp_flags {

#if defined(__x86_64__) || defined(__i386__)
inline constexpr unsigned invalid = x87::invalid_bit;
inline constexpr unsigned divide_by_zero = x87::zero_divide_bit;
inline constexpr unsigned overflow = x87::overflow_bit;

// Raised on either unit.
inline unsigned raised() {
    unsigned flags = x87::read_status();
#if defined(__x86_64__)
    flags |= read_mxcsr();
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
    load_mxcsr(read_mxcsr() & ~flags);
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
