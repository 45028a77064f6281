/*
 * Makes and frees a console unit as two blocks, the unit and its record buffer; creation yields
 * both or neither.
 */
#include "console/console_unit.h"

#include "platform/platform.h"

#include <new>

namespace quorlap::console {

ConsoleUnits console_units;

ConsoleUnit* create_console_unit(Direction direction) {
    void* unit = platform::allocate(sizeof(ConsoleUnit));
    if (unit == nullptr) return nullptr;
    auto* record = static_cast<char*>(platform::allocate(record_size));
    if (record == nullptr) {
        platform::release(unit);
        return nullptr;
    }
    return new (unit) ConsoleUnit(record, direction);
}

void release_console_unit(ConsoleUnit* unit) {
    if (unit == nullptr) return;
    // The buffer goes first, since its pointer lives in the unit.
    platform::release(unit->record);
    platform::release(unit);
}

} // namespace quorlap::console
