// A failed check's report and the end of the run on Windows: the process
// is terminated, so that nothing of it (no exception filter, no DLL's
// detach code) runs on the broken state.
#include "platform/failed_check.h"

#include "platform/failed_check_text.h"
#include "platform/win32/win32.h"

namespace quorlap::platform {

namespace {
FailedCheckText report;
} // namespace

void end_on_failed_check(const char* const* parts, std::size_t count) {
    report.compose(parts, count, "\r\n");
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), report.text(), static_cast<DWORD>(report.length()),
              &written, nullptr);
    TerminateProcess(GetCurrentProcess(), failed_check_status);
    ExitProcess(failed_check_status); // not reached
}

} // namespace quorlap::platform
