/*
 * Characters and blocks sent to the stream both end in one write loop with no buffer set up, so
 * nothing waits for a flush.
 */
#include "bench/statement_harness.h"

#include "platform/fp_testing.h"
#include "platform/platform.h"
#include "runtime/exit.h"
#include "startup/runtime_init.h"

#include <cstdint>
#include <unistd.h>

namespace quorlap::bench {

int DescriptorBuffer::overflow(int c) {
    // An eof argument carries no character to write, so the reply is any value but eof, which
    // would report failure.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char byte = static_cast<char>(c);
    return put_all(&byte, 1) ? c : traits_type::eof();
}

std::streamsize DescriptorBuffer::xsputn(const char* bytes, std::streamsize count) {
    return put_all(bytes, static_cast<std::size_t>(count)) ? count : 0;
}

bool DescriptorBuffer::put_all(const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t put = ::write(fd_, bytes, count);
        if (put <= 0) return false;
        bytes += put;
        // A pipe may take only part: after 10 of 25 bytes, the next round offers the remaining 15.
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

bool start_runtime() {
    // Initialisation below runs only once both steps succeed; a failed classification skips
    // creating the list.
    if (!platform::classify_standard_handles() || !runtime::create_exit_handler_list()) {
        return false;
    }
    startup::runtime_init();
    // The harness's own arithmetic must not trap.
    platform::testing::mask_fp_traps();
    return true;
}

} // namespace quorlap::bench
