// Stores a formula's binary64 result as binary32, rounded once.
#pragma once

namespace quorlap::runtime {

// Where the traps are armed the narrowing itself traps on overflow. Where
// the processor has no traps, the invalid operation, division by zero or
// overflow raised on the way to this result (the narrowing included) ends
// the run here with the report the trap would give; the destination then
// holds a value that is never shown.
void store_result(double value, float& destination);

} // namespace quorlap::runtime
