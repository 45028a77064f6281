// The Unix-like systems' record of the standard handles.
#pragma once

#include "platform/platform.h"

namespace quorlap::platform::unix_like {

struct HandleEntry {
    bool present; // a descriptor stands behind the handle number
    HandleKind kind;
    bool terminal; // a terminal, whose lines are presented ending in CR LF
};

namespace detail {
// From the heap, like all of the program's storage, so that start-up can
// fail for want of it; nullptr until the handles are classified.
extern HandleEntry* handle_table;
// What an unclassified or missing handle counts as.
extern HandleEntry unclassified_handle;
} // namespace detail

inline HandleEntry& handle_entry(int handle) {
    if (detail::handle_table == nullptr || !is_standard_handle(handle)) {
        return detail::unclassified_handle;
    }
    return detail::handle_table[handle];
}

} // namespace quorlap::platform::unix_like
