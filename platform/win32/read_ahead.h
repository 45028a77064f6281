// Read-ahead of standard input from a disk file, for the Windows layer.
#pragma once

#include "platform/platform.h"

namespace quorlap::platform::win32 {

// Serves one read from the read-ahead into result; false when the handle
// reads directly (not standard input, not a disk file, not seekable).
bool read_ahead(int handle, void* buffer, std::size_t capacity, ReadResult& result);

// Puts standard input's file pointer back to the end of what was handed out
// and forgets the rest, so that another process, or a later read, starts
// there.
void give_back_read_ahead();

} // namespace quorlap::platform::win32
