// Arming the traps on x86 Linux: the x87 control word, and on x86-64 MXCSR
// too. The rest of the x86 control is shared with Windows
// (platform/x86_fp_control.cpp).
#include "platform/platform.h"
#include "platform/sse.h"
#include "platform/x87.h"

namespace quorlap::platform {

void unmask_fp_traps() {
    x87::load_control(x87::armed(x87::read_control()));
#if defined(__x86_64__)
    sse::load(sse::armed(sse::read()));
#endif
}

} // namespace quorlap::platform
