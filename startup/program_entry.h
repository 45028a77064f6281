// The process's entry for a program on the run-time: a program's main.cpp,
// in the program's own folder, writes QUORLAP_PROGRAM_ENTRY(main_program)
// and nothing else.
#pragma once

#include "platform/platform.h"
#include "startup/process_entry.h"

#if defined(_WIN32)
// The Windows program is linked without the C run-time's start-up code, so
// the process begins here (the linker's entry symbol) and not in main.
#define QUORLAP_PROGRAM_ENTRY(main_program)                                                        \
    extern "C" [[noreturn]] void quorlap_process_start() {                                         \
        quorlap::platform::enter_process(0, nullptr,                                               \
                                         quorlap::startup::process_entry<main_program>);           \
    }
#else
#define QUORLAP_PROGRAM_ENTRY(main_program)                                                        \
    int main(int argc, char** argv) {                                                              \
        quorlap::platform::enter_process(argc, argv,                                               \
                                         quorlap::startup::process_entry<main_program>);           \
    }
#endif
