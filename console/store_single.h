// The last step of reading a plain value into a single-precision element.
#pragma once

namespace quorlap::console {

// Converts the value's text and stores the result in element; a text that
// does not convert is reported as a READ error (6102, 6103 or 6104) and the
// element keeps its contents.
void store_single(const char* text, int length, float* element);

} // namespace quorlap::console
