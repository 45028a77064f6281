// The Unix-like systems' record of the standard handles.
#pragma once

#include "platform/platform.h"

namespace quorlap::platform::unix_like {

struct HandleEntry {
    bool present; // a descriptor stands behind the handle number
    HandleKind kind;
    bool terminal; // a terminal, whose lines are presented ending in CR LF
};

HandleEntry& handle_entry(int handle);

} // namespace quorlap::platform::unix_like
