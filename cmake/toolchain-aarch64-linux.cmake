# 64-bit Arm Linux, cross-built with the Debian cross compiler and run under
# qemu's user-mode emulator (every program statically linked, so qemu needs
# no sysroot: see CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QUORLAP_CROSS_PREFIX aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${QUORLAP_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${QUORLAP_CROSS_PREFIX}-g++)

# Libraries and packages only from the target's tree, so that the host's
# x86-64 GoogleTest is never taken; tests/ builds it from source instead.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORLAP_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program run at test time (test discovery included, which CTest does
# as it runs the tests; the build runs none).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
