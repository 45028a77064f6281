# 64-bit RISC-V Linux (rv64gc, lp64d), cross-built with the Debian cross
# compiler and run under qemu's user-mode emulator.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(QUORLAP_CROSS_PREFIX riscv64-linux-gnu)
set(QUORLAP_QEMU qemu-riscv64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-toolchain.cmake)

# The base every riscv64 Debian system has, said outright rather than left to
# the compiler's defaults; and unwind tables in every function, as gcc gives
# them unasked on x86-64 and 64-bit Arm, so that the tests' in-memory
# platform can end a run by throwing through code compiled without
# exceptions.
set(CMAKE_C_FLAGS_INIT "-march=rv64gc -mabi=lp64d -fasynchronous-unwind-tables")
set(CMAKE_CXX_FLAGS_INIT "-march=rv64gc -mabi=lp64d -fasynchronous-unwind-tables")
