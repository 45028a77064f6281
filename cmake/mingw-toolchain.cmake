# What the Windows toolchains share: mingw-w64 (posix thread model, for
# std::thread in the tests) for the processor that the including file names
# in CMAKE_SYSTEM_PROCESSOR, with QUORLAP_MINGW_PREFIX its tools' prefix and
# QUORLAP_WINE the Wine loader for its programs. Every program is statically
# linked, as Wine finds none of the compiler's DLLs (see CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${QUORLAP_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORLAP_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORLAP_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORLAP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program run at test time (test discovery included, which CTest does
# as it runs the tests; the build runs none) goes
# through Wine, quietly, with its prefix in the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${QUORLAP_WINE};${CMAKE_BINARY_DIR}/wineprefix)
