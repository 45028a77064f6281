#include "console/statement_start.h"

#include "runtime/run_time_error.h"

namespace quorlap::console {

void check_unit_code(int unit_code, int default_code) {
    if (unit_code != default_code && (unit_code < -32767 || unit_code > 32767)) {
        runtime::raise_error(runtime::ErrorNumber::illegal_unit_number,
                             runtime::StatementKind::NONE);
    }
}

StatementDescriptor& descriptor_with_room() {
    StatementDescriptor& descriptor = statement_descriptor();
    if (!descriptor.make_room())
        runtime::raise_error(runtime::ErrorNumber::heap_exhausted, runtime::StatementKind::NONE);
    return descriptor;
}

} // namespace quorlap::console
