// The run-time's own initialisation and its exit handler.
#pragma once

namespace quorlap::startup {

// Statement buffer, console units, floating-point traps, shutdown handler.
// A unit that cannot be had raises 6700.
void runtime_init();

// Ends the open output line and releases the run-time's storage; runs at
// most once.
void shutdown();

// Releases whatever the run-time holds and forgets that it ran, for a host
// that runs it more than once in one process (the tests, the fuzzer).
void runtime_reset();

} // namespace quorlap::startup
