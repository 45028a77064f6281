#include "platform/fp_testing.h"
#include "platform/win32/win32.h"
#include "platform/x87.h"

#include <optional>

namespace quorlap::platform {
namespace {

std::uint16_t armed_word = x87::initial_control;

} // namespace

std::uint16_t win32::armed_control_word() {
    return armed_word;
}

void set_fp_precision_53() {
    x87::load_control(x87::with_precision_53(x87::read_control()));
}

void clear_fp_status() {
    x87::reset_keeping_control();
}

void unmask_fp_traps() {
    armed_word = x87::armed(x87::read_control());
    x87::load_control(armed_word);
}

// The program's arithmetic runs on the x87 alone here.
std::uint32_t testing::arithmetic_control() {
    return 0;
}

void testing::mask_fp_traps() {
    x87::load_control(x87::read_control() | x87::exception_bits);
}

// Every x86 processor delivers the unmasked x87 exceptions.
bool fp_traps_take_effect() {
    return true;
}

// Read from the x87 itself, where this target does its arithmetic: the
// program links no C library to ask.
std::optional<FpTrapKind> take_raised_fp_exception() {
    const std::uint16_t raised =
        x87::read_status() & (x87::invalid_bit | x87::zero_divide_bit | x87::overflow_bit);
    if (raised == 0) return std::nullopt;
    x87::clear_exceptions();
    if ((raised & x87::invalid_bit) != 0) return FpTrapKind::invalid;
    if ((raised & x87::zero_divide_bit) != 0) return FpTrapKind::divide_by_zero;
    return FpTrapKind::overflow;
}

} // namespace quorlap::platform
