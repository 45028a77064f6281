// A failed check's report and the end of the run, on the kernel alone.
#include "platform/failed_check.h"

#include "platform/failed_check_text.h"
#include "platform/linux/kernel.h"
#include "platform/platform.h"

namespace quorlap::platform {

namespace {
FailedCheckText report;
} // namespace

void end_on_failed_check(const char* const* parts, std::size_t count) {
    report.compose(parts, count, "\n");
    const char* at = report.text();
    std::size_t left = report.length();
    while (left > 0) {
        long written = kernel::write(standard_error, at, left);
        if (written == -EINTR) continue;
        if (written <= 0) break;
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    kernel::exit_group(failed_check_status);
}

} // namespace quorlap::platform
