// The heading line of a run-time error report, read back from what a run
// wrote to standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorlap::fake {

struct ReportHeading {
    std::string line; // "run-time error F6501: READ(CON)", without its line end
    char letter;      // 'F', or 'M' for a floating-point trap
    int number;
};

// The first report's heading in error; nullopt when there is none.
inline std::optional<ReportHeading> report_heading(std::string_view error) {
    constexpr std::string_view marker = "run-time error ";
    const std::size_t at = error.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t letter_at = at + marker.size();
    if (letter_at >= error.size()) return std::nullopt;
    ReportHeading heading{std::string(error.substr(at, error.find('\r', at) - at)),
                          error[letter_at], 0};
    for (std::size_t i = letter_at + 1; i < error.size() && error[i] >= '0' && error[i] <= '9';
         ++i) {
        heading.number = heading.number * 10 + (error[i] - '0');
    }
    return heading;
}

} // namespace quorlap::fake
