// The run-time's table of buffered streams.
#pragma once

namespace quorlap::runtime {

// Start-up: the table with the three standard streams entered. False when
// its storage cannot be had.
bool create_stream_table();

} // namespace quorlap::runtime
