// The x87 control word, shared by the platform layers of both targets.
#pragma once

#include <cstdint>

namespace quorlap::platform::x87 {

inline constexpr std::uint16_t precision_control = 0x0300;
inline constexpr std::uint16_t precision_53 = 0x0200;

#if defined(__x86_64__) || defined(__i386__)
inline std::uint16_t read_control() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void load_control(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word));
}

// The exception flags of the status word.
inline constexpr std::uint16_t invalid_flag = 0x0001;
inline constexpr std::uint16_t zero_divide_flag = 0x0004;
inline constexpr std::uint16_t overflow_flag = 0x0008;

inline std::uint16_t read_status() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstsw %0" : "=m"(word));
    return word;
}

inline void clear_exceptions() {
    __asm__ volatile("fnclex" ::: "memory");
}

// fninit empties the register stack and clears the flags, but also resets
// the control word, which must stay as it was.
inline void reset_keeping_control() {
    std::uint16_t word = read_control();
    __asm__ volatile("fninit" ::: "memory");
    load_control(word);
}
#endif

} // namespace quorlap::platform::x87
