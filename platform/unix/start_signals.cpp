#include "platform/unix/start_signals.h"

#include "platform/unix/kernel.h"

#include <cstddef>
#include <iterator>

namespace quorlap::platform::unix_like {
namespace {

constexpr int kept_signals[] = {kernel::floating_point_signal, kernel::broken_pipe_signal,
                                kernel::file_size_signal};

struct KeptAction {
    bool changed;
    bool ignored;
};
KeptAction kept_actions[std::size(kept_signals)] = {};

bool mask_changed = false;
kernel::SignalSet mask_at_start = 0;

KeptAction* kept_action_of(int signal) {
    for (std::size_t at = 0; at < std::size(kept_signals); ++at) {
        if (kept_signals[at] == signal) return &kept_actions[at];
    }
    return nullptr;
}

} // namespace

static_assert(sizeof(kernel::SignalSet) == sizeof(std::uint64_t));

long set_kept_signal_action(int signal, std::uintptr_t handler, unsigned long flags) {
    const kernel::SignalAction action = kernel::signal_action(handler, flags);
    KeptAction* kept = kept_action_of(signal);
    if (kept == nullptr || kept->changed)
        return kernel::set_signal_action(signal, &action, nullptr);
    kernel::SignalAction previous{};
    long result = kernel::set_signal_action(signal, &action, &previous);
    if (result == 0) *kept = {true, previous.handler == kernel::ignore_action};
    return result;
}

long change_kept_signal_mask(int how, std::uint64_t set_bits) {
    const kernel::SignalSet set = set_bits;
    if (mask_changed) return kernel::signal_mask(how, &set, nullptr);
    long result = kernel::signal_mask(how, &set, &mask_at_start);
    mask_changed = result == 0;
    return result;
}

void restore_start_signals() {
    for (std::size_t at = 0; at < std::size(kept_signals); ++at) {
        if (kept_actions[at].changed) ignore_or_default(kept_signals[at], kept_actions[at].ignored);
    }
    if (mask_changed) kernel::signal_mask(kernel::set_signal_mask, &mask_at_start, nullptr);
}

void forget_start_signals() {
    for (KeptAction& kept : kept_actions) kept = {};
    mask_changed = false;
}

void ignore_or_default(int signal, bool ignored) {
    kernel::ignore_or_default(signal, ignored);
}

} // namespace quorlap::platform::unix_like
