#include "console/read_statement.h"

#include "console/read_statement_state.h"
#include "console/statement_descriptor.h"
#include "console/statement_start.h"
#include "runtime/run_time_error.h"

#include <cstdint>

namespace quorlap::console {
namespace {

using runtime::StatementKind;

// One statement at a time; constant-initialised, as the Windows program has
// no start-up code to run constructors.
constinit ReadStatement statement;

// Executes items from offset up to the next pause mark (back to the caller)
// or the end of the item list (the statement ends).
void run_from(std::size_t offset) {
    const StatementDescriptor& descriptor = statement_descriptor();
    ItemCursor items(descriptor, offset);
    for (;;) {
        DescriptorItem item = items.next();
        if (item.kind == ItemKind::single_reference) {
            statement.read_element(static_cast<float*>(descriptor.reference(item.reference)));
        } else if (item.kind == ItemKind::pause_mark) {
            return;
        } else {
            statement.end();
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
    statement.begin();
    return 0;
}

int read_single(float* variable) {
    StatementDescriptor& descriptor = descriptor_with_room();
    std::uint32_t index = 0;
    if (!descriptor.add_reference(variable, index)) runtime::raise_error(6700, StatementKind::NONE);
    // The first item follows the header; each later one replaces the item
    // before it at the start of the buffer.
    bool starting = statement.first_item_pending();
    if (!starting) descriptor.set_length(0);
    descriptor.put_single_reference(index);
    descriptor.put_byte(descriptor_byte::pause_mark);
    if (starting) {
        statement.start();
        run_from(descriptor.header_length());
    } else {
        run_from(0);
    }
    return 0;
}

int read_end() {
    StatementDescriptor& descriptor = statement_descriptor();
    if (statement.first_item_pending()) {
        // No items: the statement starts and ends at once.
        std::size_t items = descriptor.header_length();
        descriptor.set_length(items);
        descriptor.put_byte(descriptor_byte::end_of_items);
        statement.start();
        run_from(items);
    } else {
        descriptor.set_length(0);
        descriptor.put_byte(descriptor_byte::end_of_items);
        run_from(0);
    }
    return 0;
}

} // namespace quorlap::console
