// Floating-point state that only the tests read; the program itself never
// asks for it.
#pragma once

#include <cstdint>

namespace quorlap::platform::testing {

// MXCSR, where the program's arithmetic runs on SSE (x86-64); 0 on the
// targets whose arithmetic has no SSE state.
std::uint32_t sse_control_status();

} // namespace quorlap::platform::testing
