// The x87 control word, and the delivery of unmasked exceptions: traps to
// the handler, anything else to the end of the process with its code.
#include "platform/fp_testing.h"
#include "platform/platform.h"
#include "platform/x86/x87.h"
#include "runtime/fp_traps.h"
#include "tests/platform/win32_child.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace quorlap::platform::testing {
namespace {

// Bit 7 of the control word is reserved; the unit need not keep it.
constexpr std::uint16_t kept_bits(std::uint16_t word) {
    return static_cast<std::uint16_t>(word & ~0x0080u);
}

// Invalid, zero-divide and overflow unmasked; 53-bit precision.
constexpr std::uint16_t armed = 0x02F2;

class Win32Fp : public ::testing::Test {
protected:
    void TearDown() override {
        x87::load_control(x87::initial_control);
        mask_fp_traps();
        clear_fp_status();
    }
};

TEST_F(Win32Fp, PrecisionAndArmingKeepTheOtherControlBits) {
    struct Case {
        std::uint16_t start;
        std::uint16_t precise;
        const char* what;
    };
    const Case cases[] = {
        {0x037F, 0x027F, "process default: 64-bit precision, all masked"},
        {0x007F, 0x027F, "24-bit precision"},
        {0x0F7F, 0x0E7F, "rounding toward zero"},
        {0x137F, 0x127F, "infinity control set"},
    };
    for (const Case& c : cases) {
        x87::load_control(c.start);
        set_fp_precision_53();
        EXPECT_EQ(kept_bits(x87::read_control()), kept_bits(c.precise)) << c.what;
        clear_fp_status();
        EXPECT_EQ(kept_bits(x87::read_control()), kept_bits(c.precise)) << c.what;
        unmask_fp_traps();
        EXPECT_EQ(kept_bits(x87::read_control()), kept_bits((c.precise & 0xFFC0) | 0x00F2))
            << c.what;
    }
}

// What the program runs with: start-up's precision, then the run-time's
// arming, from the word mingw's start-up code leaves.
TEST_F(Win32Fp, TheRunTimesArmingGivesTheProgramsWord) {
    x87::load_control(x87::initial_control);
    set_fp_precision_53();
    runtime::arm_fp_traps();
    EXPECT_EQ(kept_bits(x87::read_control()), kept_bits(armed));
    // Where the compiler does the arithmetic on SSE, MXCSR is armed alike:
    // the same three unmasked, round to nearest, no flush to zero.
#if defined(__x86_64__)
    EXPECT_EQ(arithmetic_control() & 0xFFC0u, 0x1900u);
#else
    EXPECT_EQ(arithmetic_control(), 0u);
#endif
}

TEST_F(Win32Fp, MaskedExceptionsGiveTheirDefaultResults) {
    x87::load_control(x87::initial_control);
    set_fp_precision_53();
    unmask_fp_traps();
    volatile double tiny = 1e-30;
    volatile float underflowed = static_cast<float>(tiny * tiny);
    volatile double third = 1.0 / 3.0;
    EXPECT_EQ(underflowed, 0.0f);
    EXPECT_NE(third, 0.0);
}

// With everything masked, the raised flag names the first trapping kind and
// is cleared by being taken; the results that do not trap raise none.
TEST_F(Win32Fp, TheRaisedFlagIsTakenOnce) {
    x87::load_control(0x027F);
    mask_fp_traps();
    clear_fp_status();
    volatile double big = 1e300, zero = 0.0, one = 1.0, tiny = 1e-30;
    struct Case {
        float (*operation)(double, double, double, double);
        std::optional<FpTrapKind> raised;
        const char* what;
    };
    const Case cases[] = {
        {[](double b, double, double, double) { return static_cast<float>(b * b); },
         FpTrapKind::overflow, "a product beyond binary32"},
        {[](double, double z, double, double) { return static_cast<float>(z / z); },
         FpTrapKind::invalid, "0/0"},
        {[](double, double z, double o, double) { return static_cast<float>(o / z); },
         FpTrapKind::divide_by_zero, "1/0"},
        {[](double, double, double, double t) { return static_cast<float>(t * t); }, std::nullopt,
         "an underflow"},
    };
    for (const Case& c : cases) {
        volatile float result = c.operation(big, zero, one, tiny);
        static_cast<void>(result);
        EXPECT_EQ(take_raised_fp_exception(), c.raised) << c.what;
        EXPECT_EQ(take_raised_fp_exception(), std::nullopt) << c.what << ", taken again";
    }
}

TEST(Win32FpTraps, EachTrapReachesTheHandlerWithItsKind) {
    struct Case {
        const char* operation;
        FpTrapKind kind;
    };
    const Case cases[] = {
        {"overflow", FpTrapKind::overflow},
        {"divide", FpTrapKind::divide_by_zero},
        {"invalid", FpTrapKind::invalid},
        {"stack", FpTrapKind::stack_fault},
    };
    for (const Case& c : cases) {
        // 100 + kind when the handler found the unit reset to the armed
        // word; 150 + kind when not; 99 when nothing trapped.
        EXPECT_EQ(run_self("trap", c.operation), 100 + static_cast<int>(c.kind)) << c.operation;
    }
}

TEST(Win32FpTraps, OtherExceptionsEndTheProcessWithTheirCode) {
    struct Case {
        const char* which;
        std::int64_t status;
    };
    const Case cases[] = {
        {"access", 0xC0000005},     // access violation
        {"own-code", 0xE0071234},   // an exception raised by the program
        {"int-divide", 0xC0000094}, // integer division by zero
    };
    for (const Case& c : cases) EXPECT_EQ(run_self("raise", c.which), c.status) << c.which;
}

[[noreturn]] void on_trap(FpTrapKind kind) {
    const bool reset = kept_bits(x87::read_control()) == kept_bits(armed);
    exit_process(100 + static_cast<int>(kind) + (reset ? 0 : 50));
}

void arm() {
    x87::load_control(x87::initial_control);
    set_fp_precision_53();
    unmask_fp_traps();
    clear_fp_status();
    install_fp_trap_handler(on_trap);
}

} // namespace

[[noreturn]] void take_fp_trap(const char* operation) {
    arm();
    volatile double zero = 0.0;
    volatile double big = 1e300;
    volatile double result = 0.0;
    if (std::strcmp(operation, "overflow") == 0) {
        volatile float narrow = static_cast<float>(big);
        result = narrow; // SSE traps at the store, the x87 at the next instruction
    } else if (std::strcmp(operation, "divide") == 0) {
        result = 1.0 / zero;
        result = result + 1.0;
    } else if (std::strcmp(operation, "invalid") == 0) {
        result = zero / zero;
        result = result + 1.0;
    } else if (std::strcmp(operation, "stack") == 0) {
        // Nine pushes onto the eight registers.
        __asm__ volatile("fld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\t"
                         "fld1\n\tfwait" ::
                             : "memory");
    }
    (void)result;
    exit_process(99);
}

[[noreturn]] void raise_other(const char* which) {
    arm();
    if (std::strcmp(which, "access") == 0) {
        // Not address 0: Wine keeps the lowest pages mapped.
        static const char constant[] = "read-only";
        char* volatile where = const_cast<char*>(constant);
        *where = 'x';
    } else if (std::strcmp(which, "own-code") == 0) {
        win32::testing::raise_exception(0xE0071234);
    } else if (std::strcmp(which, "int-divide") == 0) {
        volatile int zero = 0;
        volatile int quotient = 7 / zero;
        (void)quotient;
    }
    exit_process(98);
}

} // namespace quorlap::platform::testing
