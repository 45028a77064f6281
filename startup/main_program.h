// The main program. The calculator defines it; start-up knows it only by
// this declaration, so nothing below start-up names the calculator.
#pragma once

namespace quorlap::calculator {

int quorlap();

} // namespace quorlap::calculator
