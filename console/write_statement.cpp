#include "console/write_statement.h"

#include "console/character_copies.h"
#include "console/console_unit.h"
#include "console/record_writer.h"
#include "console/statement_descriptor.h"
#include "console/statement_start.h"
#include "runtime/run_time_error.h"

#include <bit>
#include <cstdint>
#include <cstring>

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

// Enlarges what the item needs (6700 when the descriptor cannot be, 6700 as
// for an exhausted heap when the copy or its reference cannot be), then
// makes the item.
[[gnu::noinline]] void write_character_after_making_room(const char* text, int length) {
    descriptor_with_room();
    if (!make_copy_room(length) || !statement_descriptor().make_reference_room()) {
        runtime::raise_error(runtime::ErrorNumber::heap_exhausted, StatementKind::NONE);
    }
    write_character(text, length);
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
    StatementDescriptor& descriptor = statement_descriptor();
    // The usual item finds room for its bytes, its copy and its reference;
    // else the storage is enlarged first, apart from this path.
    if (!descriptor.has_room() || !has_copy_room(length) || !descriptor.has_reference_room()) {
        write_character_after_making_room(text, length);
        return;
    }
    char* copy = reserve_character_copy(length);
    std::uint32_t index = 0;
    descriptor.add_reference(copy, index);
    descriptor.put_character_item(index, length);
    // The copy last, where nothing of the item's is needed after it.
    if (length > 0) std::memcpy(copy, text, static_cast<std::size_t>(length));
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
