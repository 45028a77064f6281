#include "platform/win32/win32.h"

namespace quorlap::platform {
namespace {

std::uint16_t armed_word = 0x037F;

std::uint16_t read_x87_control() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void load_x87_control(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word));
}

} // namespace

std::uint16_t win32::armed_control_word() {
    return armed_word;
}

void set_fp_precision_53() {
    const std::uint16_t word = read_x87_control();
    set_fp_control_word(static_cast<std::uint16_t>((word & ~0x0300u) | 0x0200u));
}

void clear_fp_status() {
    // fninit empties the register stack and clears the flags, but also
    // resets the control word, which must stay as set.
    const std::uint16_t word = read_x87_control();
    __asm__ volatile("fninit" ::: "memory");
    load_x87_control(word);
}

std::uint16_t fp_control_word() {
    return read_x87_control();
}

void set_fp_control_word(std::uint16_t word) {
    armed_word = word;
    load_x87_control(word);
}

// The program's arithmetic runs on the x87 alone here.
std::uint32_t sse_control_status() {
    return 0;
}

} // namespace quorlap::platform
