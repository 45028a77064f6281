// What the tables computed at compile time call where a step of theirs went
// wrong. It is not constexpr, so a table whose computation reaches it is no
// constant expression and the build stops there, naming why; and it throws
// nothing, since the program is compiled without exceptions. No table is
// computed at run time, so it is declared and never defined.
#pragma once

namespace quorlap::decimal::detail {

void table_check_failed(const char* why);

} // namespace quorlap::decimal::detail
