// MXCSR, the control and status register of the SSE unit, on which x86-64
// does its arithmetic: the bits the program uses and the instructions that
// read and load it. For the x86-64 implementations alone.
#pragma once

#include "platform/x86/x87.h"

#include <cstdint>

namespace quorlap::platform::sse {

// The six exceptions in the x87's order: flags from bit 0, masks from bit 7.
inline constexpr std::uint32_t flag_bits = x87::exception_bits;
inline constexpr int mask_shift = 7;
inline constexpr std::uint32_t mask_bits = flag_bits << mask_shift;

// The masks the x87 is armed with, at their place here; the flags and the
// rest of the register as they were.
constexpr std::uint32_t armed(std::uint32_t value) {
    constexpr std::uint32_t masked = (x87::armed_sets & x87::exception_bits) << mask_shift;
    return (value & ~mask_bits) | masked;
}
static_assert(armed(0x1F80) == 0x1900);

#if defined(__x86_64__)
inline std::uint32_t read() {
    std::uint32_t value = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(value));
    return value;
}

inline void load(std::uint32_t value) {
    __asm__ volatile("ldmxcsr %0" : : "m"(value));
}
#endif

} // namespace quorlap::platform::sse
