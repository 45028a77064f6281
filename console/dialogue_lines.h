// A program's dialogue a line at a time on the default units, each line a
// whole statement: text, a blank line, a labelled value, and a value typed
// in reply.
#pragma once

#include "console/read_statement.h"
#include "console/write_statement.h"

#include <string_view>

namespace quorlap::console {

inline void show(std::string_view text) {
    write_begin(default_output_unit);
    write_character(text.data(), static_cast<int>(text.size()));
    write_end();
}

inline void show_blank_line() {
    write_begin(default_output_unit);
    write_end();
}

inline void show_result(std::string_view label, float value, std::string_view unit) {
    write_begin(default_output_unit);
    write_character(label.data(), static_cast<int>(label.size()));
    write_single(value);
    write_character(unit.data(), static_cast<int>(unit.size()));
    write_end();
}

inline void ask(float& variable) {
    read_begin(default_input_unit);
    read_single(&variable);
    read_end();
}

} // namespace quorlap::console
