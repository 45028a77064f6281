#include "console/statement_start.h"

#include "runtime/run_time_error.h"

namespace quorlap::console {

void check_unit_code(int unit_code, int default_code) {
    if (unit_code != default_code && (unit_code < -32767 || unit_code > 32767)) {
        runtime::raise_error(runtime::ErrorNumber::illegal_unit_number,
                             runtime::StatementKind::NONE);
    }
}

void descriptor_exhausted() {
    runtime::raise_error(runtime::ErrorNumber::heap_exhausted, runtime::StatementKind::NONE);
}

} // namespace quorlap::console
