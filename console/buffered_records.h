// Skipping a long input line over records the platform has already read
// ahead, without copying each one into the record buffer, and the scans
// that find how far it may go.
#pragma once

#include <cstddef>

namespace quorlap::console {

// The first LF in bytes, or the first CR or LF when carriage_return_ends;
// nullptr when there is none.
const char* find_line_end(const char* bytes, std::size_t count, bool carriage_return_ends);

// How many of bytes, from the first, are blanks and tabs.
std::size_t blank_prefix(const char* bytes, std::size_t count);

// Whether a full record holds an LF, in one pass of 16-byte lanes.
bool record_holds_line_feed(const char* record);

// Passes over the whole records waiting in standard input's read-ahead that
// hold no line end (as find_line_end tells it) and are not an end of input
// by the Ctrl-Z rule, as though each had been read and skipped. The record
// that holds the line end, ends the input or is not there in full is left
// for fill_record.
void pass_buffered_records(bool carriage_return_ends);

// The same, over the whole records waiting that hold blanks and tabs alone.
void pass_buffered_blank_records();

} // namespace quorlap::console
