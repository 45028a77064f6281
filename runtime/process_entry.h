// The process's entry: start-up, the calculator, the normal exit.
#pragma once

namespace quorlap::runtime {

[[noreturn]] void process_entry();

} // namespace quorlap::runtime
