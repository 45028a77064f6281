// The program's own start-up with a stand-in for the calculator: it runs
// under the floating-point state that the calculator gets and does the one
// thing its argument names.
//
//   machine       prints the processor's folder under platform/: "x86",
//                 "arm64" or "riscv64"
//   words         prints the control registers as the program sees them (the x87
//                 control word on x86; MXCSR on x86-64, FPCR on 64-bit Arm,
//                 fcsr on 64-bit RISC-V), and
//                 whether the traps were armed (1) or results are checked (0)
//   overflow      a formula result too large for binary32, then its write statement
//   invalid       0/0 in binary64, stored as a formula result
//   divide        1/0 in binary64, stored as a formula result
//   masked        underflow, denormal operands and inexact results (on SSE and x87)
//   sigfpe        a SIGFPE that the program sends itself, which is no trap
// and on x86 alone:
//   x87-overflow  an x87 store of a value too large for binary32
//   stack-fault   nine pushes onto the x87 register stack
//   integer-divide  an integer division by zero, which is no floating-point trap
#include "calculator/constants.h"
#include "calculator/quorlap_mod.h"
#include "console/write_statement.h"
#include "platform/fp_testing.h"
#include "platform/platform.h"
#include "platform/x86/x87.h"
#include "runtime/environment.h"
#include "runtime/fp_traps.h"
#include "runtime/result_store.h"
#include "startup/process_entry.h"

#include <bit>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorlap::calculator {
namespace {

void show(std::string_view text) {
    console::write_begin(console::default_output_unit);
    console::write_character(text.data(), static_cast<int>(text.size()));
    console::write_end();
}

void show_value(std::string_view label, float value) {
    console::write_begin(console::default_output_unit);
    console::write_character(label.data(), static_cast<int>(label.size()));
    console::write_single(value);
    console::write_end();
}

void print_hex(const char* label, std::uint64_t value, int digits) {
    char text[32];
    std::size_t length = std::strlen(label);
    std::memcpy(text, label, length);
    for (int digit = digits - 1; digit >= 0; --digit) {
        text[length++] = "0123456789ABCDEF"[(value >> (4 * digit)) & 0xF];
    }
    text[length++] = '\n';
    platform::write_bytes(platform::standard_output, text, length);
}

// Kept out of the compiler's sight, so that nothing is folded away.
volatile double zero = 0.0;
volatile double one = 1.0;
volatile float tiny = 1.0e-30f;

void overflow() {
    show("before");
    float radius = 1.0e20f;
    float pi = pi_value;
    float area = 0;
    base_area(radius, pi, area);
    show_value("Base area=", area);
}

// The division traps where traps are armed; elsewhere the store reports
// what the division raised.
void divide(std::string_view label, double dividend) {
    float quotient = 0;
    runtime::store_result(dividend / zero, quotient);
    show_value(label, quotient);
}

#if defined(__x86_64__) || defined(__i386__)
void x87_overflow() {
    long double big = 1.0e4000L;
    float narrowed = 0;
    // The x87 reports the failed store at its next instruction: the fwait.
    __asm__ volatile("fldt %1\n\tfstps %0\n\tfwait" : "=m"(narrowed) : "m"(big));
    show_value("narrowed=", narrowed);
}

void stack_fault() {
    // The register stack holds eight values; the ninth push misuses it.
    __asm__ volatile("fld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\tfld1\n\t"
                     "fld1\n\tfwait\n\t"
                     "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\t"
                     "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)" ::
                         : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    show("no trap");
}

void integer_divide() {
    int quotient = 7;
    int divisor = 0;
    __asm__ volatile("cltd\n\tidivl %1" : "+a"(quotient) : "r"(divisor) : "edx");
    show("no trap");
}
#endif

constexpr const char* machine = QUORLAP_PROCESSOR_FOLDER;

// Prints the bit patterns of the default results; each is stored as a
// formula result, so a checked store that reported them would show here.
void masked() {
    float square = 0; // underflows to zero
    runtime::store_result(static_cast<double>(tiny) * static_cast<double>(tiny), square);
    double denormal = static_cast<double>(tiny) * 1.0e-290; // a subnormal binary64
    double halved = denormal * 0.5;                         // from a denormal operand
    float third = 0;                                        // inexact
    runtime::store_result(one / 3.0, third);
    print_hex("square ", std::bit_cast<std::uint32_t>(square), 8);
    print_hex("halved ", std::bit_cast<std::uint64_t>(halved), 16);
    print_hex("third ", std::bit_cast<std::uint32_t>(third), 8);
#if defined(__x86_64__) || defined(__i386__)
    long double wide_tiny = 1.0e-50L;
    float x87_narrowed = 1;
    __asm__ volatile("fldt %1\n\tfstps %0\n\tfwait" : "=m"(x87_narrowed) : "m"(wide_tiny));
    print_hex("x87 ", std::bit_cast<std::uint32_t>(x87_narrowed), 8);
#endif
}

// The stand-in for the calculator: the one thing the argument names.
int probe() {
    const char* mode = runtime::argument_count() > 1 ? runtime::argument_list()[1] : "";
    std::string_view what = mode;
    if (what == "machine") {
        show(machine);
    } else if (what == "words") {
#if defined(__x86_64__) || defined(__i386__)
        print_hex("x87 ", platform::x87::read_control(), 4);
#endif
        print_hex("control ", platform::testing::arithmetic_control(), 8);
        print_hex("traps ", runtime::fp_traps_armed() ? 1 : 0, 1);
    } else if (what == "overflow") {
        overflow();
    } else if (what == "invalid") {
        divide("invalid=", zero);
    } else if (what == "divide") {
        divide("divide=", one);
    } else if (what == "masked") {
        masked();
    } else if (what == "sigfpe") {
        std::raise(SIGFPE);
        show("no trap");
#if defined(__x86_64__) || defined(__i386__)
    } else if (what == "x87-overflow") {
        x87_overflow();
    } else if (what == "stack-fault") {
        stack_fault();
    } else if (what == "integer-divide") {
        integer_divide();
#endif
    } else {
        return 2;
    }
    return 0;
}

} // namespace
} // namespace quorlap::calculator

// The program's own start-up, handed the probe in place of the calculator.
int main(int argc, char** argv) {
    quorlap::platform::enter_process(argc, argv,
                                     quorlap::startup::process_entry<quorlap::calculator::probe>);
}
