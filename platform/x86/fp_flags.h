// The raised-exception flags on x86: the x87's and, on x86-64, MXCSR's
// together, at the same bits in both.
#pragma once

#include "platform/x86/sse.h"
#include "platform/x86/x87.h"

#include <cstdint>

namespace quorlap::platform::fp_flags {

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

} // namespace quorlap::platform::fp_flags
