// The calculator's main program: the whole dialogue, once.
#pragma once

namespace quorlap::calculator {

int quorlap();

} // namespace quorlap::calculator
