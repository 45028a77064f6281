#include "console/read_statement_state.h"

#include "console/line_control.h"
#include "console/record_reader.h"
#include "runtime/run_time_error.h"

namespace quorlap::console {

void ReadStatement::start() {
    first_item_pending_ = false;
    runtime::current_statement_kind = runtime::StatementKind::READ;
    ConsoleUnit& unit = input_unit();
    runtime::current_unit_name = unit.name;
    unit_ = &unit;
    if (unit.line_open) {
        // The prompt's line end, so that the answer is typed below it; the
        // fresh line is read into an empty buffer.
        write_control_prefix(unit, ' ');
        unit.last = -1;
        unit.pos = 0;
    }
    list_.separator = ',';
    list_.repeat_left = 0;
    list_.record_end_consumed = false;
}

void ReadStatement::read_element(float* element) {
    // After a slash the remaining items keep their contents.
    if (list_.separator == '/' && list_.repeat_left == 0) return;
    scan_value(*unit_, list_, element);
}

void ReadStatement::end() {
    if (!list_.record_end_consumed) end_record(*unit_);
}

} // namespace quorlap::console
