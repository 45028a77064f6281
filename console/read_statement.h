// List-directed read statements on the console: begin, items, end. A read
// statement executes from its first item: when read_single returns, the
// value has been scanned from standard input and stored.
#pragma once

namespace quorlap::console {

inline constexpr int default_input_unit = -33000;

int read_begin(int unit_code);
int read_single(float* variable);
int read_end();

} // namespace quorlap::console
