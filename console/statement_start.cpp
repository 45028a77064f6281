/*
 * Keeps the raising of both start-up errors out of line, so the inline checks hold only a call.
 */
#include "console/statement_start.h"

#include "runtime/run_time_error.h"

namespace quorlap::console {

void illegal_unit_code() {
    runtime::raise_error(runtime::ErrorNumber::illegal_unit_number, runtime::StatementKind::NONE);
}

void descriptor_exhausted() {
    runtime::raise_error(runtime::ErrorNumber::heap_exhausted, runtime::StatementKind::NONE);
}

} // namespace quorlap::console
