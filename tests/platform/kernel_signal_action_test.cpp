// The signal action in the kernel's own layout, which differs by processor
// (with or without a restorer): the kernel, or the emulator the tests run
// under, must read the handler, the flags and the mask where this program
// put them.
#include "platform/linux/kernel.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>

namespace quorlap::platform {
namespace {

volatile int handled_signal = 0;
volatile int handled_code = 0;
kernel::SignalSet mask_while_handling = 0;

void record(int signal, kernel::SignalInfo* info, void*) {
    handled_signal = info->number == signal ? signal : -1;
    handled_code = info->code;
    kernel::signal_mask(kernel::block_signals, nullptr, &mask_while_handling);
}

TEST(KernelSignalAction, HandlerRunsWithItsInformationUnderTheActionsMaskAndReturns) {
    kernel::SignalSet mask_before = 0;
    ASSERT_EQ(kernel::signal_mask(kernel::block_signals, nullptr, &mask_before), 0);
    const kernel::SignalSet action_mask =
        kernel::signal_bit(SIGUSR2) | kernel::signal_bit(SIGWINCH);
    kernel::SignalAction action =
        kernel::signal_action(reinterpret_cast<std::uintptr_t>(record), kernel::take_signal_info);
    action.mask = action_mask;
    kernel::SignalAction previous{};
    ASSERT_EQ(kernel::set_signal_action(SIGUSR1, &action, &previous), 0);

    ASSERT_EQ(kernel::signal_this_thread(SIGUSR1), 0);

    kernel::set_signal_action(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(handled_signal, SIGUSR1);
    EXPECT_EQ(handled_code, SI_TKILL);
    // Blocked while it ran: its own signal and the action's mask, no more.
    EXPECT_EQ(mask_while_handling & ~mask_before, kernel::signal_bit(SIGUSR1) | action_mask);
    // Back from the handler with the mask as it was.
    kernel::SignalSet mask_after = 0;
    kernel::signal_mask(kernel::block_signals, nullptr, &mask_after);
    EXPECT_EQ(mask_after, mask_before);
}

} // namespace
} // namespace quorlap::platform
