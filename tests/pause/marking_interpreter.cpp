// A stand-in command interpreter on the kernel alone, as the release
// program is, so that it runs on a stack of any size: given "-c" and a
// text, it makes the directory the text names, and nothing else.
#include "platform/linux/kernel.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    constexpr long here = -100; // AT_FDCWD
    long made = quorlap::platform::kernel::system_call(
        __NR_mkdirat, here, quorlap::platform::kernel::word(argv[2]), 0755);
    return made == 0 ? 0 : 1;
}
