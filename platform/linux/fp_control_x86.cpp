// Floating-point control on x86: the x87 control word, mirrored into MXCSR
// where the compiler does the arithmetic on SSE.
#include "platform/fp_flags.h"
#include "platform/fp_testing.h"
#include "platform/platform.h"
#include "platform/x87.h"

#include <cstdint>

namespace quorlap::platform {
namespace {

// MXCSR keeps the same six masks, in the same order, from bit 7, and the
// rounding control from bit 13.
constexpr int mxcsr_mask_shift = 7;
constexpr int mxcsr_rounding_shift = 13;
constexpr std::uint32_t mxcsr_masks = 0x1F80;
constexpr std::uint32_t mxcsr_rounding = 0x6000;
constexpr std::uint32_t mxcsr_flags = 0x003F;

} // namespace

void set_fp_precision_53() {
    x87::load_control(x87::with_precision_53(x87::read_control()));
}

void clear_fp_status() {
    x87::reset_keeping_control();
#if defined(__x86_64__)
    load_mxcsr(read_mxcsr() & ~mxcsr_flags);
#endif
}

std::uint16_t fp_control_word() {
    return x87::read_control();
}

void set_fp_control_word(std::uint16_t word) {
    x87::load_control(word);
#if defined(__x86_64__)
    // The compiler does this program's arithmetic on SSE here: give it the
    // x87's traps and rounding too.
    std::uint32_t masks = static_cast<std::uint32_t>(word & x87::exception_bits)
                          << mxcsr_mask_shift;
    std::uint32_t rounding =
        static_cast<std::uint32_t>((word & x87::rounding_control) >> x87::rounding_shift)
        << mxcsr_rounding_shift;
    load_mxcsr((read_mxcsr() & ~(mxcsr_masks | mxcsr_rounding)) | masks | rounding);
#endif
}

std::uint32_t testing::sse_control_status() {
#if defined(__x86_64__)
    return read_mxcsr();
#else
    return 0;
#endif
}

// Every x86 processor delivers the unmasked x87 and SSE exceptions.
bool fp_traps_take_effect() {
    return true;
}

} // namespace quorlap::platform
