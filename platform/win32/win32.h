// What the Windows platform files share among themselves; nothing outside
// platform/win32/ includes this.
#pragma once

#include "platform/platform.h"

#include <windows.h>

namespace quorlap::platform::win32 {

// The platform handle behind a standard handle number, or nullptr when the
// handle table holds none.
HANDLE native_handle(int handle);

// The first things the process entry does: the platform version, the heap,
// the frame that takes exceptions nothing else handles.
void record_platform_version();
bool create_heap();
void install_exception_frame();
// Seeds the stack protector's guard; the entry's first call, made before
// any protected function runs.
void seed_stack_guard();

// True on the platform family whose fallback command interpreter is the
// newer one.
bool is_nt_family();

} // namespace quorlap::platform::win32
