// List-directed write statements on the console: begin, items, end.
#pragma once

namespace quorlap::console {

inline constexpr int default_output_unit = -34000;

int write_begin(int unit_code);
void write_character(const char* text, int length);
void write_single(float value);

// Composes and writes the record; a failure is reported and ends the run.
int write_end();

} // namespace quorlap::console
