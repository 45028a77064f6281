// Runs pieces of the run-time on the fake platform, one fresh run each.
#pragma once

#include "tests/support/fake_platform.h"

#include <functional>
#include <string>

namespace quorlap::fake {

struct RunOutcome {
    int status;         // the exit status, or -1000 when body returned
    std::string output; // standard output
    std::string error;  // standard error
};

// A fresh fake (configure it in setup), runtime_init, body, then the
// normal exit with status 0 unless body ended the run itself.
RunOutcome run_session(const std::function<void(FakePlatform&)>& setup,
                       const std::function<void()>& body);

} // namespace quorlap::fake
