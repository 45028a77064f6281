// The Linux system calls the platform layer makes, written once for every
// processor on top of arch/<processor>.h (which the build names in
// QUORLAP_LINUX_ARCH): the system-call instruction, the kernel's signal
// action and handler frame, the signal-return trampoline and the process
// entry. A call is chosen by whether the processor's kernel has it (its
// number is defined), never by the processor's name. Every build calls the
// kernel through these, whether or not a C library is linked. A call
// returns what the kernel returns: a negative result is the error number
// negated, and no errno is set.
#pragma once

#include <asm/unistd.h>
#include <cstddef>
#include <cstdint>
#include <linux/errno.h>

#ifndef QUORLAP_LINUX_ARCH
#error "no Linux layouts for this processor: platform/linux/CMakeLists.txt names arch/<processor>.h"
#endif
#include QUORLAP_LINUX_ARCH

// The rt_sigreturn call's number, for the trampoline's instructions.
#define QUORLAP_KERNEL_STRING_(number) #number
#define QUORLAP_KERNEL_STRING(number) QUORLAP_KERNEL_STRING_(number)
#define QUORLAP_SIGNAL_RETURN_NUMBER QUORLAP_KERNEL_STRING(__NR_rt_sigreturn)

namespace quorlap::platform::kernel {

using arch::system_call;

template <typename T>
long word(T* pointer) {
    return reinterpret_cast<long>(pointer);
}

// Whether a result is an error, and which.
inline bool failed(long result) {
    return result < 0 && result > -4096;
}
inline int error_of(long result) {
    return failed(result) ? static_cast<int>(-result) : 0;
}

inline long read(int fd, void* buffer, std::size_t count) {
    return system_call(__NR_read, fd, word(buffer), static_cast<long>(count));
}

inline long write(int fd, const void* bytes, std::size_t count) {
    return system_call(__NR_write, fd, word(bytes), static_cast<long>(count));
}

inline constexpr int seek_current = 1;
inline long lseek(int fd, long offset, int whence) {
    return system_call(__NR_lseek, fd, offset, whence);
}

inline long close(int fd) {
    return system_call(__NR_close, fd);
}

inline constexpr int get_status_flags = 3; // fcntl F_GETFL
inline constexpr int access_mode_bits = 3; // O_ACCMODE
inline constexpr int read_only = 0;        // O_RDONLY
inline long fcntl(int fd, int command) {
    return system_call(__NR_fcntl, fd, command);
}

// The file type bits of fstat's st_mode, or the error.
inline constexpr unsigned file_type_bits = 0170000;
inline constexpr unsigned character_device_type = 0020000;
inline constexpr unsigned fifo_type = 0010000;
inline constexpr unsigned socket_type = 0140000;
long file_mode(int fd, unsigned* mode);

// The terminal's settings, as the kernel keeps them (TCGETS).
struct TerminalSettings {
    std::uint32_t input_modes;
    std::uint32_t output_modes;
    std::uint32_t control_modes;
    std::uint32_t local_modes;
    unsigned char line_discipline;
    unsigned char control_characters[19];
};
inline constexpr unsigned long get_terminal_settings = 0x5401;
inline constexpr std::uint32_t line_editing = 0x0002;                 // ICANON, local modes
inline constexpr std::uint32_t carriage_return_as_line_feed = 0x0100; // ICRNL, input modes
inline long terminal_settings(int fd, TerminalSettings* settings) {
    return system_call(__NR_ioctl, fd, static_cast<long>(get_terminal_settings), word(settings));
}

struct PollFd {
    int fd;
    short events;
    short returned_events;
};
inline constexpr short poll_in = 0x001;
inline constexpr short poll_out = 0x004;
inline constexpr short poll_ended = 0x008 | 0x010 | 0x020; // POLLERR, POLLHUP, POLLNVAL
// Waits without a time limit (ppoll, which every processor's kernel has;
// some have no poll).
inline long poll_forever(PollFd* fds, unsigned long count) {
    return system_call(__NR_ppoll, word(fds), static_cast<long>(count), 0, 0, 0, 0);
}

// Signals, their actions and masks: the mask is one 64-bit word, signal n at
// bit n - 1; the action's layout is the processor's (arch/<processor>.h).
inline constexpr int interrupt_signal = 2;
inline constexpr int quit_signal = 3;
inline constexpr int floating_point_signal = 8;
inline constexpr int broken_pipe_signal = 13;
inline constexpr int child_signal = 17;
inline constexpr int file_size_signal = 25;

using SignalSet = std::uint64_t;
constexpr SignalSet signal_bit(int signal) {
    return SignalSet{1} << (signal - 1);
}

inline constexpr unsigned long take_signal_info = 0x00000004; // SA_SIGINFO
inline constexpr std::uintptr_t default_action = 0;           // SIG_DFL
inline constexpr std::uintptr_t ignore_action = 1;            // SIG_IGN

// handler: default_action, ignore_action or the handler's address.
using arch::SignalAction;
static_assert(sizeof(SignalAction::mask) == sizeof(SignalSet));

// An action with the given handler and flags and an empty mask, whatever
// else the processor's layout holds.
inline SignalAction signal_action(std::uintptr_t handler, unsigned long flags = 0) {
    SignalAction action{};
    action.handler = handler;
    action.flags = flags;
    return action;
}

struct SignalInfo {
    int number;
    int error;
    int code;
};
// si_code of SIGFPE.
inline constexpr int float_divide_by_zero = 3;
inline constexpr int float_overflow = 4;
inline constexpr int float_invalid = 7;

// A handler is installed with the trampoline that returns from it.
long set_signal_action(int signal, const SignalAction* action, SignalAction* previous);

// The action for signal: ignored, or the default.
inline long ignore_or_default(int signal, bool ignored) {
    SignalAction action = signal_action(ignored ? ignore_action : default_action);
    return set_signal_action(signal, &action, nullptr);
}

inline constexpr int block_signals = 0;
inline constexpr int unblock_signals = 1;
inline constexpr int set_signal_mask = 2;
inline long signal_mask(int how, const SignalSet* set, SignalSet* previous) {
    return system_call(__NR_rt_sigprocmask, how, word(set), word(previous),
                       static_cast<long>(sizeof(SignalSet)), 0, 0);
}

// To this thread, as raise() sends it: a signal sent to the whole process
// may be taken by another thread, which under qemu's user-mode emulator is
// one of the emulator's own, and the emulator then dies of SIGSEGV instead.
inline long signal_this_thread(int signal) {
    return system_call(__NR_tgkill, system_call(__NR_getpid), system_call(__NR_gettid), signal);
}

// A child that shares nothing with this process but what fork shares; 0 in
// the child, its process id in the parent.
inline long fork() {
    return system_call(__NR_clone, child_signal, 0, 0, 0, 0, 0);
}

inline long execve(const char* file, char* const* arguments, char* const* environment) {
    return system_call(__NR_execve, word(file), word(arguments), word(environment));
}

inline long wait_for_child(long child, int* status) {
    return system_call(__NR_wait4, child, word(status), 0, 0, 0, 0);
}

[[noreturn]] inline void exit_group(int status) {
    system_call(__NR_exit_group, status);
    __builtin_unreachable();
}

// Anonymous memory: private to this process, or shared with its children.
inline constexpr int read_write = 0x3;         // PROT_READ | PROT_WRITE
inline constexpr int private_anonymous = 0x22; // MAP_PRIVATE | MAP_ANONYMOUS
inline constexpr int shared_anonymous = 0x21;  // MAP_SHARED | MAP_ANONYMOUS
inline constexpr unsigned long may_move = 1;   // MREMAP_MAYMOVE
inline long map_memory(std::size_t size, int sharing) {
    return system_call(__NR_mmap, 0, static_cast<long>(size), read_write, sharing, -1, 0);
}
inline long remap_memory(void* block, std::size_t size, std::size_t new_size) {
    return system_call(__NR_mremap, word(block), static_cast<long>(size),
                       static_cast<long>(new_size), static_cast<long>(may_move), 0, 0);
}
inline long unmap_memory(void* block, std::size_t size) {
    return system_call(__NR_munmap, word(block), static_cast<long>(size));
}

} // namespace quorlap::platform::kernel
