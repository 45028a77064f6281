#include "platform/unix/start_signals.h"

#include "platform/unix/kernel.h"

#include <cstddef>
#include <iterator>

namespace quorlap::platform::unix_like {
namespace {

constexpr int kept_signals[] = {kernel::floating_point_signal, kernel::broken_pipe_signal,
                                kernel::file_size_signal};
bool ignored_at_start[std::size(kept_signals)] = {};
kernel::SignalSet mask_at_start = 0;

} // namespace

void keep_start_signals() {
    for (std::size_t at = 0; at < std::size(kept_signals); ++at) {
        kernel::SignalAction action{};
        ignored_at_start[at] = kernel::set_signal_action(kept_signals[at], nullptr, &action) == 0 &&
                               action.handler == kernel::ignore_action;
    }
    if (kernel::signal_mask(kernel::block_signals, nullptr, &mask_at_start) != 0) {
        mask_at_start = 0;
    }
}

void restore_start_signals() {
    for (std::size_t at = 0; at < std::size(kept_signals); ++at) {
        ignore_or_default(kept_signals[at], ignored_at_start[at]);
    }
    kernel::signal_mask(kernel::set_signal_mask, &mask_at_start, nullptr);
}

void ignore_or_default(int signal, bool ignored) {
    kernel::ignore_or_default(signal, ignored);
}

} // namespace quorlap::platform::unix_like
