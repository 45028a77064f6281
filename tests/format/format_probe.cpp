// Reads binary32 bit patterns, eight hex digits a line, from standard input
// and writes the format_single text of each on a line of its own.
#include "decimal/value_format.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Takes a line as fgets leaves it and strips its CR and LF, so either line ending is accepted. A
// blank line, a sign or a 0x prefix fails. After a bad digit, bits holds a partial value, so it is
// usable only when the result is true.
bool parse_pattern(const char* line, std::uint32_t& bits) {
    std::size_t len = std::strlen(line);
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) --len;
    if (len != 8) return false;
    bits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const char c = line[i];
        std::uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return false;
        // The first digit ends up in the top four bits: "3F800000" gives 0x3F800000, which is 1.0.
        bits = bits << 4 | digit;
    }
    return true;
}

} // namespace

int main() {
    char line[64];
    long number = 0;
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        ++number;
        std::uint32_t bits;
        if (!parse_pattern(line, bits)) {
            std::fprintf(stderr, "format_probe: line %ld is not 8 hex digits\n", number);
            return 2;
        }
        // The extra byte is for the newline, which goes right after the returned length.
        char text[quorlap::decimal::format_single_max + 1];
        const int length = quorlap::decimal::format_single(std::bit_cast<float>(bits), text);
        text[length] = '\n';
        std::fwrite(text, 1, static_cast<std::size_t>(length) + 1, stdout);
    }
    // Output is buffered, so a write error may first show at this flush; it gives status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
