# What every Linux cross build shares: the Debian cross compiler named by
# QUORLAP_CROSS_PREFIX, and qemu's user-mode emulator QUORLAP_QEMU to run
# what it builds (every program statically linked, so qemu needs no sysroot:
# see CMakeLists.txt). The processor's toolchain file sets those two and
# CMAKE_SYSTEM_PROCESSOR, then includes this one.
set(CMAKE_SYSTEM_NAME Linux)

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
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORLAP_QEMU})
