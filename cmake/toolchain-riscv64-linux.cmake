# 64-bit RISC-V Linux (rv64gc, lp64d), cross-built with the Debian cross compiler and run under
# qemu's user-mode emulator (every program statically linked, so qemu needs
# no sysroot: see CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)

set(QUORLAP_CROSS_PREFIX riscv64-linux-gnu)
set(CMAKE_C_COMPILER ${QUORLAP_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${QUORLAP_CROSS_PREFIX}-g++)

# Libraries and packages only from the target's tree, so that the host's
# x86-64 GoogleTest is never taken; tests/ builds it from source instead.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORLAP_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program run at build or test time (test discovery included).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64-static)

# The base every riscv64 Debian system has, said outright rather than left to
# the compiler's defaults; and unwind tables in every function, as gcc gives
# them unasked on x86-64 and 64-bit Arm, so that the tests' in-memory
# platform can end a run by throwing through code compiled without
# exceptions.
set(CMAKE_C_FLAGS_INIT "-march=rv64gc -mabi=lp64d -fasynchronous-unwind-tables")
set(CMAKE_CXX_FLAGS_INIT "-march=rv64gc -mabi=lp64d -fasynchronous-unwind-tables")
