#include "platform/platform.h"

#include <unistd.h>

namespace quorlap::platform {

// Linux is not the older platform family.
bool is_nt_family() {
    return true;
}

[[noreturn]] void exit_process(int status) {
    _exit(status);
}

} // namespace quorlap::platform
