#include "console/write_statement.h"

#include "console/character_copies.h"
#include "console/console_unit.h"
#include "console/record_writer.h"
#include "console/statement_descriptor.h"
#include "console/statement_start.h"
#include "runtime/run_time_error.h"

#include <bit>
#include <cstdint>

namespace quorlap::console {
namespace {

using runtime::StatementKind;

// Walks the items recorded since write_begin and places them.
void place_items(const StatementDescriptor& descriptor, RecordWriter& writer) {
    ItemCursor items(descriptor, descriptor.header_length());
    for (;;) {
        DescriptorItem item = items.next();
        if (item.kind == ItemKind::character) {
            writer.place_characters(static_cast<const char*>(descriptor.reference(item.reference)),
                                    item.length);
        } else if (item.kind == ItemKind::single_value) {
            writer.place_single(std::bit_cast<float>(item.bits));
        } else {
            return;
        }
    }
}

} // namespace

int write_begin(int unit_code) {
    check_unit_code(unit_code, default_output_unit);
    release_character_copies();
    StatementDescriptor& descriptor = statement_descriptor();
    descriptor.clear();
    descriptor.put_byte(descriptor_byte::options_follow);
    descriptor.put_byte(descriptor_byte::default_unit);
    return 0;
}

void write_character(const char* text, int length) {
    if (length < 0) length = 0;
    StatementDescriptor& descriptor = descriptor_with_room();
    char* copy = add_character_copy(text, length);
    std::uint32_t index = 0;
    if (copy == nullptr || !descriptor.add_reference(copy, index)) {
        runtime::raise_error(runtime::ErrorNumber::heap_exhausted, StatementKind::NONE);
    }
    descriptor.put_character_item(index, length);
}

void write_single(float value) {
    StatementDescriptor& descriptor = descriptor_with_room();
    descriptor.put_single_value(std::bit_cast<std::uint32_t>(value));
}

int write_end() {
    StatementDescriptor& descriptor = statement_descriptor();
    descriptor.put_byte(descriptor_byte::end_of_items);
    runtime::current_statement_kind = StatementKind::WRITE;
    ConsoleUnit& unit = output_unit();
    unit.turn_to(Direction::output);
    runtime::current_unit_name = unit.name;
    RecordWriter writer(unit);
    place_items(descriptor, writer);
    writer.end_record();
    release_character_copies();
    return 0;
}

} // namespace quorlap::console
