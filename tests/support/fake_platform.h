// An in-memory stand-in for the platform layer: scripted standard input,
// captured standard output and error, chosen handle kinds and write
// failures, and an exit that throws instead of ending the test.
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace quorlap::fake {

// Thrown by platform::exit_process.
struct ProcessExit {
    int status;
};

struct FakePlatform {
    platform::HandleKind kinds[3] = {platform::HandleKind::character_device,
                                     platform::HandleKind::character_device,
                                     platform::HandleKind::character_device};
    // Each chunk is what one read can deliver at most (a typed line, a pipe
    // write); a read takes from the front chunk only. An empty chunk is an
    // end of input.
    std::deque<std::string> input;
    bool read_fails = false; // once input runs out: failure instead of end of input
    // A file: after a read_bytes_ahead the front chunk is offered as
    // buffered input, until give_back_input.
    bool reads_ahead = false;
    bool holds_read_ahead = false;
    int reads = 0;
    int reads_ahead_made = 0; // read_bytes_ahead on a file
    // Writes to standard output and commands made while a read-ahead was
    // held: the console gives it back at the end of the line, so any is a
    // fault.
    int held_across = 0;

    std::string output; // handle 1
    std::string error;  // handle 2
    std::vector<std::string> output_writes;
    platform::WriteOutcome output_outcome = platform::WriteOutcome::written;

    std::vector<std::string> commands; // texts given to run_command
    // false: a processor without traps, so results are checked as stored
    bool fp_traps_take_effect = true;
};

FakePlatform& fake();

// A fresh fake: all three handles character devices, no input.
void reset_fake();

} // namespace quorlap::fake
