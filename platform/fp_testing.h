// Floating-point state that only the tests and benchmarks use; the program
// itself never asks for it.
#pragma once

#include <cstdint>

namespace quorlap::platform::testing {

// The control register of the unit that does the program's arithmetic where
// it is not the x87 (whose word x87.h reads): MXCSR on x86-64, FPCR on
// 64-bit Arm; 0 on 32-bit x86.
std::uint32_t arithmetic_control();

// Every exception masked again, precision and rounding kept: for code that
// does arithmetic of its own after the run-time has armed the traps.
void mask_fp_traps();

} // namespace quorlap::platform::testing
