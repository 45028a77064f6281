#include "console/console_unit.h"

#include "platform/platform.h"

namespace quorlap::console {

ConsoleUnits console_units;

ConsoleUnit* create_console_unit(int handle) {
    auto* unit = static_cast<ConsoleUnit*>(platform::allocate(sizeof(ConsoleUnit)));
    if (unit == nullptr) return nullptr;
    auto* record = static_cast<char*>(platform::allocate(record_size));
    if (record == nullptr) {
        platform::release(unit);
        return nullptr;
    }
    *unit = ConsoleUnit{"CON", handle, record, 0, -1, false, false, false};
    return unit;
}

void release_console_unit(ConsoleUnit* unit) {
    if (unit == nullptr) return;
    platform::release(unit->record);
    platform::release(unit);
}

ConsoleUnit& output_unit() {
    if (console_units.output != nullptr) return *console_units.output;
    ConsoleUnit& unit = *console_units.console;
    unit.handle = platform::standard_output;
    return unit;
}

} // namespace quorlap::console
