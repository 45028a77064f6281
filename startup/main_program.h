// The main program, declared here alone. The calculator defines it; start-up
// knows it only by this declaration, so that it includes nothing of the
// calculator, and the calculator, below start-up, includes nothing of this.
// A test that calls the main program, or stands in for it, includes this.
#pragma once

namespace quorlap::calculator {

int quorlap();

} // namespace quorlap::calculator
