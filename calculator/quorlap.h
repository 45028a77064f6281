// The main program. Each program's main hands it to start-up, which calls
// it once the run-time is set up and passes its result to the normal exit.
#pragma once

namespace quorlap::calculator {

// The whole dialogue, once; returns 0.
int quorlap();

} // namespace quorlap::calculator
