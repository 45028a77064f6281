/* The least a whole run can cost: take in the five answers and the pause
 * line, then put out the complete transcript of the run in one write. */
#include "transcript.h"

#include <errno.h>
#include <unistd.h>

int main(void) {
    char input[4096];
    ssize_t got;
    do {
        got = read(0, input, sizeof input);
    } while (got > 0 || (got < 0 && errno == EINTR));
    return write(1, transcript, sizeof transcript - 1) == (ssize_t)(sizeof transcript - 1) ? 0 : 1;
}
