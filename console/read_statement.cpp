#include "console/read_statement.h"

#include "console/console_unit.h"
#include "console/line_control.h"
#include "console/record_reader.h"
#include "console/statement_descriptor.h"
#include "console/statement_start.h"
#include "console/value_scanner.h"
#include "runtime/run_time_error.h"

#include <cstdint>

namespace quorlap::console {
namespace {

using runtime::StatementKind;

bool first_item_pending = false;
ConsoleUnit* statement_unit = nullptr;

std::size_t header_length(const StatementDescriptor& descriptor) {
    return (descriptor.byte_at(0) & descriptor_byte::options_follow) != 0 ? 2 : 1;
}

void start_statement() {
    first_item_pending = false;
    runtime::current_statement_kind = StatementKind::READ;
    ConsoleUnit& unit = input_unit();
    runtime::current_unit_name = unit.name;
    statement_unit = &unit;
    if (unit.line_open) {
        // The prompt's line end, so that the answer is typed below it; the
        // fresh line is read into an empty buffer.
        write_control_prefix(unit, ' ');
        unit.last = -1;
        unit.pos = 0;
    }
    start_list();
}

void end_statement() {
    if (!list_state().record_end_consumed) end_record(*statement_unit);
}

void read_element(float* element) {
    const ListState& list = list_state();
    // After a slash the remaining items keep their contents.
    if (list.separator == '/' && list.repeat_left == 0) return;
    scan_value(*statement_unit, element);
}

// Executes items from at up to the next pause mark (back to the caller) or
// the end of the item list (the statement ends).
void run_from(std::size_t at) {
    const StatementDescriptor& descriptor = statement_descriptor();
    for (;;) {
        std::uint8_t item = descriptor.byte_at(at++);
        if (item == descriptor_byte::single_ref) {
            auto* element = static_cast<float*>(descriptor.reference(descriptor.u32_at(at)));
            at += 4;
            read_element(element);
        } else if (item == descriptor_byte::pause_mark) {
            return;
        } else {
            end_statement();
            return;
        }
    }
}

} // namespace

int read_begin(int unit_code) {
    check_unit_code(unit_code, default_input_unit);
    StatementDescriptor& descriptor = statement_descriptor();
    descriptor.clear();
    descriptor.put_byte(descriptor_byte::options_follow);
    descriptor.put_byte(descriptor_byte::default_unit);
    first_item_pending = true;
    return 0;
}

int read_single(float* variable) {
    StatementDescriptor& descriptor = descriptor_with_room();
    std::uint32_t index = 0;
    if (!descriptor.add_reference(variable, index))
        runtime::raise_error(runtime::ErrorNumber::heap_exhausted, StatementKind::NONE);
    // The first item follows the header; each later one replaces the item
    // before it at the start of the buffer.
    bool starting = first_item_pending;
    if (!starting) descriptor.set_length(0);
    descriptor.put_byte(descriptor_byte::single_ref);
    descriptor.put_u32(index);
    descriptor.put_byte(descriptor_byte::pause_mark);
    if (starting) {
        start_statement();
        run_from(header_length(descriptor));
    } else {
        run_from(0);
    }
    return 0;
}

int read_end() {
    StatementDescriptor& descriptor = statement_descriptor();
    if (first_item_pending) {
        // No items: the statement starts and ends at once.
        std::size_t items = header_length(descriptor);
        descriptor.set_length(items);
        descriptor.put_byte(descriptor_byte::end_of_items);
        start_statement();
        run_from(items);
    } else {
        descriptor.set_length(0);
        descriptor.put_byte(descriptor_byte::end_of_items);
        run_from(0);
    }
    return 0;
}

} // namespace quorlap::console
