#include "runtime/fp_traps.h"

#include "runtime/run_time_error.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace quorlap::runtime {
namespace {

struct TrapReport {
    platform::FpTrapKind kind;
    std::int32_t number;
    const char* message;
};

// Indexed by the kind.
constexpr TrapReport reports[] = {
    {platform::FpTrapKind::invalid, 6101, "floating-point error: invalid"},
    {platform::FpTrapKind::divide_by_zero, 6103, "floating-point error: divide by zero"},
    {platform::FpTrapKind::overflow, 6104, "floating-point error: overflow"},
    // Whichever way the register stack was misused.
    {platform::FpTrapKind::stack_fault, 6110, "floating-point error: stack overflow"},
};

constexpr bool indexed_by_kind() {
    for (std::size_t index = 0; index < std::size(reports); ++index) {
        if (static_cast<std::size_t>(reports[index].kind) != index) return false;
    }
    return true;
}
static_assert(indexed_by_kind());

bool traps_armed = false;

} // namespace

void arm_fp_traps() {
    // Precision and rounding stay as start-up left them.
    platform::unmask_fp_traps();
    platform::install_fp_trap_handler(fp_trap_handler);
    traps_armed = platform::fp_traps_take_effect();
}

bool fp_traps_armed() {
    return traps_armed;
}

[[noreturn]] void fp_trap_handler(platform::FpTrapKind kind) {
    const TrapReport& report = reports[static_cast<std::size_t>(kind)];
    report_error({report.number, StatementKind::MATH, nullptr, report.message});
}

} // namespace quorlap::runtime
