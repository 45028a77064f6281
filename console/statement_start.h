// What every console statement does before its items: the unit code check
// and room in the shared descriptor.
#pragma once

#include "console/statement_descriptor.h"

namespace quorlap::console {

// Any code but the statement's default must lie in -32767 ... 32767;
// otherwise 6314 is raised, before the statement exists.
void check_unit_code(int unit_code, int default_code);

// Raises 6700: the descriptor could not be enlarged.
[[noreturn]] void descriptor_exhausted();

// The shared descriptor, enlarged when it runs low; 6700 when it cannot be.
inline StatementDescriptor& descriptor_with_room() {
    StatementDescriptor& descriptor = statement_descriptor();
    if (!descriptor.make_room()) descriptor_exhausted();
    return descriptor;
}

} // namespace quorlap::console
