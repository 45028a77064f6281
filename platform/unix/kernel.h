// The kernel interface the Unix-like systems' shared files are written
// against, in namespace platform::kernel. The system's own folder provides
// it and the build names its header in QUORLAP_UNIX_KERNEL
// (platform/linux/kernel.h on Linux): a call returns the kernel's answer,
// an error as its number negated (failed, error_of), and sets no errno.
//   descriptors   read, write, lseek, close, fcntl (status flags),
//                 file_mode, terminal_settings, poll_forever
//   signals       SignalAction, signal_action, set_signal_action,
//                 ignore_or_default, signal_mask, signal_this_thread,
//                 SignalInfo and the SIGFPE codes; the signal numbers
//   processes     fork, execve, wait_for_child, exit_group
//   memory        map_memory, remap_memory, unmap_memory
#pragma once

#ifndef QUORLAP_UNIX_KERNEL
#error "no kernel interface for this system: its platform folder names its kernel.h"
#endif
#include QUORLAP_UNIX_KERNEL
