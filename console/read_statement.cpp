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

// The state a read statement keeps from its first call to its last, and
// the three steps that act on it: the statement start, one value for each
// element, and the statement end. Unlike RecordWriter it is not made per
// statement, which would clear the 260-byte value text each time: the
// statement's start resets the list state's fields instead.
class ReadStatement {
public:
    // read_begin: nothing executes until the first item or the end.
    void begin() { first_item_pending_ = true; }
    bool first_item_pending() const { return first_item_pending_; }

    // The statement kind READ, the unit turned to input after the prompt's
    // line end, and a fresh list state.
    void start();

    // One value for the element, unless a slash has ended the input.
    void read_element(float* element);

    // Discards the rest of the record unless its end is already consumed.
    void end();

private:
    ListState list_;
    ConsoleUnit* unit_ = nullptr;
    bool first_item_pending_ = false;
};

void ReadStatement::start() {
    first_item_pending_ = false;
    runtime::current_statement_kind = StatementKind::READ;
    ConsoleUnit& unit = input_unit();
    runtime::current_unit_name = unit.name;
    unit_ = &unit;
    if (unit.line_open) {
        // The prompt's line end, so that the answer is typed below it; the
        // fresh line is read into an empty buffer.
        end_open_line(unit);
        unit.last = -1;
        unit.pos = 0;
    }
    unit.turn_to(Direction::input);
    list_.start();
}

void ReadStatement::read_element(float* element) {
    list_.read_element(*unit_, element);
}

void ReadStatement::end() {
    if (!list_.record_end_consumed()) end_record(*unit_);
}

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
    if (!descriptor.add_reference(variable, index))
        runtime::raise_error(runtime::ErrorNumber::heap_exhausted, StatementKind::NONE);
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
