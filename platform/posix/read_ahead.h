// Read-ahead of standard input from a regular file, for the POSIX layer.
#pragma once

#include "platform/platform.h"

namespace quorlap::platform::posix {

// Serves one read from the read-ahead into result; false when the handle
// reads directly (not standard input, not a regular file, not seekable).
bool read_ahead(int handle, void* buffer, std::size_t capacity, ReadResult& result);

// Puts standard input's offset back to the end of what was handed out and
// forgets the rest, so that another process, or a later read, starts there.
void give_back_read_ahead();

} // namespace quorlap::platform::posix
