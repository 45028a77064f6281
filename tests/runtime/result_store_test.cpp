#include "runtime/result_store.h"
#include "tests/support/runtime_session.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <functional>
#include <string>

namespace quorlap::runtime {
namespace {

using fake::FakePlatform;
using fake::run_session;

// Out of the compiler's sight, so that every operation happens at run time.
volatile double zero = 0.0;
volatile double one = 1.0;
volatile double large = 1.0e39;

std::string math_report(int number, const std::string& name) {
    return "\r\nrun-time error M" + std::to_string(number) +
           ": MATH\r\n- floating-point error: " + name + "\r\n";
}

struct Stored {
    fake::RunOutcome outcome;
    std::uint32_t bits;
};

Stored store_in_session(bool traps_take_effect, const std::function<double()>& value) {
    float destination = -1;
    fake::RunOutcome outcome =
        run_session([&](FakePlatform& fake) { fake.fp_traps_take_effect = traps_take_effect; },
                    [&] { store_result(value(), destination); });
    return {outcome, std::bit_cast<std::uint32_t>(destination)};
}

// Without traps the store is where invalid operation, division by zero and
// overflow are caught; underflow and inexact results must pass silently.
TEST(ResultStore, WithoutTrapsOnlyTheTrappingKindsAreReported) {
    struct Case {
        const char* what;
        std::function<double()> value;
        std::string error;
        std::uint32_t bits; // checked when nothing is reported
    };
    const Case cases[] = {
        {"overflowing narrowing", [] { return large; }, math_report(6104, "overflow"), 0},
        // Just below, and exactly at, the midpoint between the largest finite
        // binary32 value and 2^128; the tie rounds to the even 2^128.
        {"rounds down to the largest finite", [] { return 3.4028235677973362e38 * one; }, "",
         0x7F7FFFFF},
        {"rounds up past the largest finite", [] { return 3.4028235677973366e38 * one; },
         math_report(6104, "overflow"), 0},
        {"underflow to zero", [] { return 1.0e-50 * one; }, "", 0x00000000},
        {"subnormal result", [] { return 1.0e-40 * one; }, "", 0x000116C2},
        {"inexact", [] { return one / 3.0; }, "", 0x3EAAAAAB},
        {"0/0 before the store", [] { return zero / zero; }, math_report(6101, "invalid"), 0},
        {"1/0 before the store", [] { return one / zero; }, math_report(6103, "divide by zero"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Stored stored = store_in_session(false, c.value);
        EXPECT_EQ(stored.outcome.error, c.error);
        EXPECT_EQ(stored.outcome.status, c.error.empty() ? 0 : 1);
        if (c.error.empty()) {
            EXPECT_EQ(stored.bits, c.bits);
        }
    }
}

// Where the traps take effect the narrowing itself traps; the store must
// then never act on the flags, whatever they hold.
TEST(ResultStore, WhereTrapsTakeEffectTheFlagsAreLeftAlone) {
    const Stored stored = store_in_session(true, [] {
        std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
        return 1.5 * one;
    });
    EXPECT_EQ(stored.outcome.error, "");
    EXPECT_EQ(stored.outcome.status, 0);
    EXPECT_EQ(stored.bits, 0x3FC00000u);
}

} // namespace
} // namespace quorlap::runtime
