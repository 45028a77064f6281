// Skipping a long input line over records the platform has already read
// ahead, without copying each one into the record buffer.
#pragma once

namespace quorlap::console {

// Passes over the whole records waiting in standard input's read-ahead that
// hold no LF and are not an end of input by the Ctrl-Z rule, as though each
// had been read and skipped. The record that holds the LF, ends the input
// or is not there in full is left for fill_record.
void pass_buffered_records();

} // namespace quorlap::console
