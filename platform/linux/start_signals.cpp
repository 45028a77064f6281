/*
 * Records which of three signals are ignored when keep_start_signals runs, which must precede any
 * change to them, and later sets each back to ignored or default.
 */
#include "platform/linux/start_signals.h"

#include <csignal>
#include <cstddef>
#include <iterator>

namespace quorlap::platform::posix {
namespace {

constexpr int kept_signals[] = {SIGFPE, SIGPIPE, SIGXFSZ};
bool ignored_at_start[std::size(kept_signals)] = {};

} // namespace

void keep_start_signals() {
    for (std::size_t at = 0; at < std::size(kept_signals); ++at) {
        struct sigaction action {};
        // A null new action only queries; a failed query counts as not ignored, so restoring gives
        // the default.
        ignored_at_start[at] =
            sigaction(kept_signals[at], nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
    }
}

void restore_start_signals() {
    for (std::size_t at = 0; at < std::size(kept_signals); ++at) {
        ignore_or_default(kept_signals[at], ignored_at_start[at]);
    }
}

void ignore_or_default(int signal, bool ignored) {
    struct sigaction action {};
    // Either choice replaces a handler installed since.
    action.sa_handler = ignored ? SIG_IGN : SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace quorlap::platform::posix
