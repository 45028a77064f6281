// What the statement benchmarks share: the run-time started on the real
// platform behind standard handles the benchmark has set up, and a stream
// for the reports on a descriptor of its own.
#pragma once

#include <cstddef>
#include <ios>
#include <streambuf>

namespace quorlap::bench {

// Writes everything straight to one file descriptor.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}

protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;

private:
    bool put_all(const char* bytes, std::size_t count);

    int fd_;
};

// Classifies the standard handles as they now are and initialises the
// run-time, leaving the harness's floating-point control as it found it:
// the harness's own statistics may divide by zero, and the statements do
// no arithmetic that the trap masks could change. False when it failed.
bool start_runtime();

} // namespace quorlap::bench
