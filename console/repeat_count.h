// The text before a "*" in list-directed input: a 32-bit repeat count, in
// decimal or in the base form "base#digits".
#pragma once

#include "runtime/error_number.h"

#include <cstdint>
#include <optional>

namespace quorlap::console {

// Reads a count one character at a time, so that a count too long to keep
// whole reads like a short one. The first fault found, left to right, wins.
class RepeatCountReader {
public:
    void add(char c);

    // None, or the error of the first fault: 6100 too large, 6101 a
    // character that does not belong, 6302 a second "#", 6303 a base
    // outside 2 ... 36.
    std::optional<runtime::ErrorNumber> error() const { return error_; }

    // The count as a 32-bit two's-complement integer, negated after "-".
    std::int32_t value() const;

private:
    enum class Phase : std::uint8_t { sign, decimal, based, ended };

    Phase phase_ = Phase::sign;
    bool negative_ = false;
    std::uint32_t value_ = 0;
    std::uint32_t base_ = 10;
    std::optional<runtime::ErrorNumber> error_;
};

// The count of the whole text; a fault is raised as a READ error.
std::int32_t read_integer(const char* text, int length);

} // namespace quorlap::console
