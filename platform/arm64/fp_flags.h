// The raised-exception flags on 64-bit Arm: FPSR's cumulative flags.
#pragma once

#include <cstdint>

namespace quorlap::platform::fp_flags {

// Reads FPSR and clears chosen bits in it, the masks being the register's own bit positions.
inline constexpr unsigned invalid = 0x01;
inline constexpr unsigned divide_by_zero = 0x02;
inline constexpr unsigned overflow = 0x04;

inline unsigned raised() {
    std::uint64_t status = 0;
    __asm__ volatile("mrs %0, fpsr" : "=r"(status));
    // Other status bits, such as inexact, come along unmasked.
    return static_cast<unsigned>(status);
}

inline void clear(unsigned flags) {
    std::uint64_t status = 0;
    __asm__ volatile("mrs %0, fpsr" : "=r"(status));
    // Widened before inverting, or the upper 32 bits would be cleared too.
    status &= ~static_cast<std::uint64_t>(flags);
    __asm__ volatile("msr fpsr, %0" : : "r"(status));
}

} // namespace quorlap::platform::fp_flags
