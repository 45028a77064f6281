/*
 * Measures a digit run eight characters per step, the last few singly.
 */
#include "decimal/number_scan.h"

namespace quorlap::decimal::detail {

const char* many_digits_end(const char* p, const char* end) {
    for (; end - p >= 8; p += 8) {
        const std::uint64_t stop = non_digit_bytes(load_eight(p));
        // The lowest flag marks the first non-digit: bit 23 gives offset 2.
        if (stop != 0) return p + std::countr_zero(stop) / 8;
    }
    while (p != end && is_digit(*p)) ++p;
    return p;
}

} // namespace quorlap::decimal::detail
