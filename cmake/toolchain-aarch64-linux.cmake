# 64-bit Arm Linux, cross-built with the Debian cross compiler and run under
# qemu's user-mode emulator.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(QUORLAP_CROSS_PREFIX aarch64-linux-gnu)
set(QUORLAP_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-toolchain.cmake)
