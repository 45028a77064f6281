// The raised-exception flags on 64-bit RISC-V: fflags, the accrued
// exceptions.
#pragma once

namespace quorlap::platform::fp_flags {

inline constexpr unsigned invalid = 0x10;
inline constexpr unsigned divide_by_zero = 0x08;
inline constexpr unsigned overflow = 0x04;

inline unsigned raised() {
    unsigned long flags = 0;
    __asm__ volatile("frflags %0" : "=r"(flags));
    return static_cast<unsigned>(flags);
}

// Clears exactly the flags given and leaves the others raised.
inline void clear(unsigned flags) {
    __asm__ volatile("csrc fflags, %0" : : "r"(static_cast<unsigned long>(flags)));
}

} // namespace quorlap::platform::fp_flags
