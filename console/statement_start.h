// What every console statement does before its items: the unit code check
// and room in the shared descriptor.
#pragma once

#include "console/statement_descriptor.h"

namespace quorlap::console {

// Any code but the statement's default must lie in -32767 ... 32767;
// otherwise 6314 is raised, before the statement exists.
void check_unit_code(int unit_code, int default_code);

// The shared descriptor, enlarged when it runs low; 6700 when it cannot be.
StatementDescriptor& descriptor_with_room();

} // namespace quorlap::console
