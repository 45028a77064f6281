# 64-bit Windows console program, cross-built with mingw-w64 and run under
# Wine's 64-bit loader (Debian keeps it out of the PATH).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORLAP_MINGW_PREFIX x86_64-w64-mingw32)
find_program(QUORLAP_WINE wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUORLAP_WINE)
    # Only the tests need it: building and packaging run no Windows program.
    set(QUORLAP_WINE /usr/lib/wine/wine64)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
