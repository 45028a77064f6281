#include "runtime/fp_traps.h"

#include "runtime/run_time_error.h"

#include <cstdint>

namespace quorlap::runtime {

void arm_fp_traps() {
    std::uint16_t word = platform::fp_control_word();
    word = static_cast<std::uint16_t>((word & 0xFFC0) | 0x00F2);
    platform::set_fp_control_word(word);
    platform::install_fp_trap_handler(fp_trap_handler);
}

[[noreturn]] void fp_trap_handler(platform::FpTrapKind kind) {
    RunTimeError error{6104, StatementKind::MATH, nullptr, "floating-point error: overflow"};
    switch (kind) {
    case platform::FpTrapKind::invalid:
        error = {6101, StatementKind::MATH, nullptr, "floating-point error: invalid"};
        break;
    case platform::FpTrapKind::divide_by_zero:
        error = {6103, StatementKind::MATH, nullptr, "floating-point error: divide by zero"};
        break;
    case platform::FpTrapKind::overflow:
        break;
    case platform::FpTrapKind::stack_fault:
        error = {6110, StatementKind::MATH, nullptr, "floating-point error: stack overflow"};
        break;
    }
    report_error(error);
}

} // namespace quorlap::runtime
