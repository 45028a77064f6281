// A stand-in for the pause's command interpreter: copies what is left of
// standard input to standard output, whatever its arguments.
#include "platform/platform.h"

int main() {
    using namespace quorlap::platform;
    if (!classify_standard_handles()) return 2;
    char block[4096];
    for (;;) {
        ReadResult read = read_bytes(standard_input, block, sizeof block);
        if (read.count == 0) return read.outcome == ReadOutcome::failure ? 1 : 0;
        write_bytes(standard_output, block, read.count);
    }
}
