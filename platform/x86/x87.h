// The x87's control and status words: every bit the program gives a meaning
// to, the word the traps are armed with, and the instructions that read and
// load them. For the x86 implementations alone (and their tests): the other
// processors map traps and flags onto their own controls.
#pragma once

#include <cstdint>

namespace quorlap::platform::x87 {

// The six exceptions, at the same bit in both words: a mask in the control
// word (set: masked), a flag in the status word (set: raised).
inline constexpr std::uint16_t invalid_bit = 0x0001;
inline constexpr std::uint16_t denormal_bit = 0x0002;
inline constexpr std::uint16_t zero_divide_bit = 0x0004;
inline constexpr std::uint16_t overflow_bit = 0x0008;
inline constexpr std::uint16_t underflow_bit = 0x0010;
inline constexpr std::uint16_t inexact_bit = 0x0020;
inline constexpr std::uint16_t exception_bits = 0x003F;

// Status word: set with the invalid flag when the register stack was pushed
// full or popped empty.
inline constexpr std::uint16_t stack_fault_flag = 0x0040;

// Control word. Bits 6 and 7 are reserved: the unit reads bit 6 back as 1
// and bit 7 as 0 whatever was loaded.
inline constexpr std::uint16_t reserved_bits = 0x00C0;
inline constexpr std::uint16_t precision_control = 0x0300;
inline constexpr std::uint16_t precision_53 = 0x0200;

// The word the unit starts with: every exception masked, 64-bit precision,
// round to nearest.
inline constexpr std::uint16_t initial_control = 0x037F;

// The word with a 53-bit significand, the rest as it was.
constexpr std::uint16_t with_precision_53(std::uint16_t word) {
    return static_cast<std::uint16_t>((word & ~precision_control) | precision_53);
}

// The word the traps are armed with: the six masks cleared, then denormal,
// underflow and inexact masked again with both reserved bits, so that
// invalid operation, division by zero and overflow trap. Precision,
// rounding and infinity control stay as they were.
inline constexpr std::uint16_t armed_keeps = static_cast<std::uint16_t>(~exception_bits);
inline constexpr std::uint16_t armed_sets =
    denormal_bit | underflow_bit | inexact_bit | reserved_bits;
constexpr std::uint16_t armed(std::uint16_t word) {
    return static_cast<std::uint16_t>((word & armed_keeps) | armed_sets);
}
static_assert(armed_keeps == 0xFFC0 && armed_sets == 0x00F2);
static_assert(armed(with_precision_53(initial_control)) == 0x02F2);

#if defined(__x86_64__) || defined(__i386__)
inline std::uint16_t read_control() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void load_control(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word));
}

inline std::uint16_t read_status() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstsw %0" : "=m"(word));
    return word;
}

inline void clear_exceptions() {
    __asm__ volatile("fnclex" ::: "memory");
}

// fninit empties the register stack and clears the flags and any pending
// exception, but also resets the control word: word is loaded after it.
inline void reset_loading_control(std::uint16_t word) {
    __asm__ volatile("fninit\n\tfldcw %0" : : "m"(word) : "memory");
}

inline void reset_keeping_control() {
    reset_loading_control(read_control());
}
#endif

} // namespace quorlap::platform::x87
