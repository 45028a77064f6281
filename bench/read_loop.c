/* The least that skipping a long input costs: 132-byte reads to its end. */
#include <errno.h>
#include <unistd.h>

int main(void) {
    char record[132];
    ssize_t got;
    do {
        got = read(0, record, sizeof record);
    } while (got > 0 || (got < 0 && errno == EINTR));
    return got < 0;
}
