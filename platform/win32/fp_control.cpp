#include "platform/fp_flags.h"
#include "platform/win32/win32.h"
#include "platform/x87.h"

#include <optional>

namespace quorlap::platform {
namespace {

std::uint16_t armed_word = 0x037F;

} // namespace

std::uint16_t win32::armed_control_word() {
    return armed_word;
}

void set_fp_precision_53() {
    const std::uint16_t word = x87::read_control();
    set_fp_control_word(
        static_cast<std::uint16_t>((word & ~x87::precision_control) | x87::precision_53));
}

void clear_fp_status() {
    x87::reset_keeping_control();
}

std::uint16_t fp_control_word() {
    return x87::read_control();
}

void set_fp_control_word(std::uint16_t word) {
    armed_word = word;
    x87::load_control(word);
}

// The program's arithmetic runs on the x87 alone here.
std::uint32_t sse_control_status() {
    return 0;
}

// Every x86 processor delivers the unmasked x87 exceptions.
bool fp_traps_take_effect() {
    return true;
}

std::optional<FpTrapKind> take_raised_fp_exception() {
    return take_raised_flag();
}

} // namespace quorlap::platform
