// The signal action in the kernel's own layout, which differs by processor
// (with or without a restorer): the kernel, or the emulator the tests run
// under, must read the handler, the flags and the mask where this program
// put them. A program of its own, with no C library signal header, since
// x86-64's layout comes with the kernel's signal context, which the C
// library's headers declare again. Exits 0 when the handler ran with its
// information, under its own signal and the action's mask, and returned to
// the mask as it was; else names each difference on standard error and
// exits 1.
#include "platform/linux/kernel.h"

#include <cstddef>
#include <cstdint>

namespace {

namespace kernel = quorlap::platform::kernel;

constexpr int user_signal_1 = 10;        // SIGUSR1
constexpr int user_signal_2 = 12;        // SIGUSR2
constexpr int window_change_signal = 28; // SIGWINCH
constexpr int sent_to_thread = -6;       // SI_TKILL

volatile int handled_signal = 0;
volatile int handled_code = 0;
kernel::SignalSet mask_while_handling = 0;

void record(int signal, kernel::SignalInfo* info, void*) {
    handled_signal = info->number == signal ? signal : -1;
    handled_code = info->code;
    kernel::signal_mask(kernel::block_signals, nullptr, &mask_while_handling);
}

bool holds(bool condition, const char* text, std::size_t length) {
    if (!condition) kernel::write(2, text, length);
    return condition;
}

#define HOLDS(condition)                                                                           \
    holds((condition), "not so: " #condition "\n", sizeof "not so: " #condition)

} // namespace

int main() {
    kernel::SignalSet mask_before = 0;
    kernel::signal_mask(kernel::block_signals, nullptr, &mask_before);
    const kernel::SignalSet action_mask =
        kernel::signal_bit(user_signal_2) | kernel::signal_bit(window_change_signal);
    kernel::SignalAction action =
        kernel::signal_action(reinterpret_cast<std::uintptr_t>(record), kernel::take_signal_info);
    action.mask = action_mask;
    kernel::SignalAction previous{};
    bool good = HOLDS(kernel::set_signal_action(user_signal_1, &action, &previous) == 0);

    good &= HOLDS(kernel::signal_this_thread(user_signal_1) == 0);

    kernel::set_signal_action(user_signal_1, &previous, nullptr);
    good &= HOLDS(handled_signal == user_signal_1);
    good &= HOLDS(handled_code == sent_to_thread);
    // Blocked while it ran: its own signal and the action's mask, no more.
    good &= HOLDS((mask_while_handling & ~mask_before) ==
                  (kernel::signal_bit(user_signal_1) | action_mask));
    // Back from the handler with the mask as it was.
    kernel::SignalSet mask_after = 0;
    kernel::signal_mask(kernel::block_signals, nullptr, &mask_after);
    good &= HOLDS(mask_after == mask_before);
    return good ? 0 : 1;
}
