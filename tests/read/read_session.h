// Runs read statements on the fake platform and collects what they left.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlap::read_test {

// The contents every element starts with.
inline constexpr std::uint32_t untouched = 0xDEADBEEF;

struct ReadRun {
    int status = 0;                  // exit status of the session
    int error = 0;                   // number of the reported error, 0 when none
    std::string heading;             // the report's heading line, "" when none
    std::vector<std::uint32_t> bits; // every element afterwards, statement by statement
    std::string output;              // standard output
    int reads = 0;                   // reads of standard input
    std::string unread;              // the input no read has taken
};

struct Console {
    platform::HandleKind input = platform::HandleKind::character_device;
    platform::HandleKind output = platform::HandleKind::character_device;
    bool read_fails = false;  // reads fail instead of meeting the end of input
    bool reads_ahead = false; // the chunks count as read ahead, as from a regular file
};

// One read statement per entry of elements, with that many single-precision
// items; chunks are what successive reads of standard input deliver.
ReadRun run_reads(const std::vector<std::string>& chunks, const std::vector<int>& elements,
                  Console console = {});

// The bit pattern of a binary32 value, for expectations.
std::uint32_t bits_of(float value);

} // namespace quorlap::read_test
