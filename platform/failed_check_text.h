// The report of a failed check, assembled in storage of its own: the stack
// it was found on may be the broken part.
#pragma once

#include <cstddef>

namespace quorlap::platform {

class FailedCheckText {
public:
    // "quorlap: ", the parts and the line end, cut short if they are long.
    void compose(const char* const* parts, std::size_t count, const char* line_end) {
        length_ = 0;
        const std::size_t room = sizeof text_ - 2; // the line end always fits
        add("quorlap: ", room);
        for (std::size_t at = 0; at < count; ++at) add(parts[at], room);
        add(line_end, sizeof text_);
    }
    const char* text() const { return text_; }
    std::size_t length() const { return length_; }

private:
    void add(const char* part, std::size_t limit) {
        for (; part != nullptr && *part != '\0' && length_ < limit; ++part) {
            text_[length_++] = *part;
        }
    }

    char text_[512] = {};
    std::size_t length_ = 0;
};

} // namespace quorlap::platform
