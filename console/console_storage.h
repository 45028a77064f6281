// The console side of the run-time's storage: created once by start-up,
// released by shutdown.
#pragma once

namespace quorlap::console {

// The internal-file unit, the statement buffer and the console unit, in
// that order. Raises 6700 when one cannot be had.
void open_console_unit();

// The separate console output unit, made only when standard input and
// standard output are not both character devices. Raises 6700 when it
// cannot be had.
void open_output_unit();

// Releases what open_console_unit made and the statement's character copies.
// The output unit stays: its line may still be owed after shutdown.
void release_console_storage();

// Also releases the output unit, for a host that runs the run-time more than
// once in one process.
void release_output_unit();

} // namespace quorlap::console
