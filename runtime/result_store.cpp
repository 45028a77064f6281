#include "runtime/result_store.h"

#include "platform/platform.h"
#include "runtime/fp_traps.h"

#include <optional>

namespace quorlap::runtime {

void store_result(double value, float& destination) {
    destination = static_cast<float>(value);
    // On a trapping processor nothing below runs any floating-point
    // instruction, so a pending x87 trap is still taken where it always was.
    if (fp_traps_armed()) return;
    std::optional<platform::FpTrapKind> raised = platform::take_raised_fp_exception();
    if (raised.has_value()) fp_trap_handler(*raised);
}

} // namespace quorlap::runtime
