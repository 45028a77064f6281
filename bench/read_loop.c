/* The least that reading a long input costs: reads to its end, of 132 bytes
 * or of the block size given as the first argument. */
#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static char block[1 << 20];
    size_t size = 132;
    if (argc > 1) size = strtoul(argv[1], NULL, 10);
    if (size == 0 || size > sizeof block) return 2;
    ssize_t got;
    do {
        got = read(0, block, size);
    } while (got > 0 || (got < 0 && errno == EINTR));
    return got < 0;
}
