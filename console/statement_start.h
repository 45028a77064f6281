// What every console statement does before its items: the unit code check
// and room in the shared descriptor.
#pragma once

#include "console/statement_descriptor.h"

namespace quorlap::console {

// Raises 6314: a unit code out of range.
[[noreturn]] void illegal_unit_code();

// Any code but the statement's default must lie in -32767 ... 32767;
// otherwise 6314 is raised, before the statement exists.
inline void check_unit_code(int unit_code, int default_code) {
    if (unit_code != default_code && (unit_code < -32767 || unit_code > 32767)) {
        illegal_unit_code();
    }
}

// Raises 6700: the descriptor could not be enlarged.
[[noreturn]] void descriptor_exhausted();

// The shared descriptor, enlarged when it runs low; 6700 when it cannot be.
inline StatementDescriptor& descriptor_with_room() {
    StatementDescriptor& descriptor = statement_descriptor();
    if (!descriptor.make_room()) descriptor_exhausted();
    return descriptor;
}

} // namespace quorlap::console
