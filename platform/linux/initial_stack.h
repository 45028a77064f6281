// The stack the kernel starts a process with, decoded once: the argument
// count, the arguments and a null, the environment and a null, then the
// auxiliary vector, (type, value) pairs up to one of type 0. The vector is
// found past the environment only when asked for, since an ordinary run
// never needs it and the environment may be long.
#pragma once

namespace quorlap::platform::initial_stack {

struct AuxiliaryEntry {
    unsigned long type;
    unsigned long value;
};

// The auxiliary vector's types the run-time may ask for.
inline constexpr unsigned long end_of_vector = 0;   // AT_NULL
inline constexpr unsigned long program_headers = 3; // AT_PHDR
inline constexpr unsigned long header_count = 5;    // AT_PHNUM
inline constexpr unsigned long page_size = 6;       // AT_PAGESZ
inline constexpr unsigned long random_bytes = 25;   // AT_RANDOM

struct InitialStack {
    int argument_count;
    char** arguments;
    char** environment;
};

inline InitialStack decode(long* stack) {
    InitialStack decoded{};
    decoded.argument_count = static_cast<int>(stack[0]);
    decoded.arguments = reinterpret_cast<char**>(stack + 1);
    decoded.environment = decoded.arguments + decoded.argument_count + 1;
    return decoded;
}

// The auxiliary vector: just past the environment's null.
inline const AuxiliaryEntry* auxiliary_vector(const InitialStack& stack) {
    char* const* after = stack.environment;
    while (*after != nullptr) ++after;
    return reinterpret_cast<const AuxiliaryEntry*>(after + 1);
}

// Where the stack the process started with lies, for decode: set by the
// release program's entry (program_start.cpp) before anything else runs,
// and only there; the builds that keep the C library's start-up have none.
extern long* started_at;

// The value of the auxiliary entry of the given type, or 0 where the kernel
// gave none.
inline unsigned long auxiliary_value(const InitialStack& stack, unsigned long type) {
    for (const AuxiliaryEntry* entry = auxiliary_vector(stack); entry->type != end_of_vector;
         ++entry) {
        if (entry->type == type) return entry->value;
    }
    return 0;
}

} // namespace quorlap::platform::initial_stack
