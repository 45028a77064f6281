/*
 * Stores a value's text as a float according to the outcome of convert_single: success writes the
 * element and returns at once, while each failure picks its error number and leaves the switch for
 * the one raise at the end.
 */
#include "console/store_single.h"

#include "decimal/decimal_reader.h"
#include "runtime/run_time_error.h"

namespace quorlap::console {

void store_single(const char* text, int length, float* element) {
    decimal::SingleConversion conversion = decimal::convert_single(text, length);
    runtime::ErrorNumber error{};
    switch (conversion.outcome) {
    case decimal::SingleOutcome::stored:
        *element = conversion.value;
        return;
    case decimal::SingleOutcome::beyond_binary64:
        error = runtime::ErrorNumber::real_indefinite;
        break;
    case decimal::SingleOutcome::text_left_over:
        error = runtime::ErrorNumber::invalid_real;
        break;
    case decimal::SingleOutcome::beyond_binary32:
        error = runtime::ErrorNumber::real_overflow;
        break;
    }
    // Reached only by the failing outcomes, with the element still unwritten.
    runtime::raise_error(error, runtime::StatementKind::READ);
}

} // namespace quorlap::console
