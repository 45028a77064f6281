// Where no trap stopped the arithmetic, the raised flags tell: read from the
// units themselves on every platform, since the program links no C library
// to ask.
#include "platform/fp_flags.h"
#include "platform/platform.h"

#include <optional>

namespace quorlap::platform {

std::optional<FpTrapKind> take_raised_fp_exception() {
    return take_raised_flag();
}

} // namespace quorlap::platform
