# 32-bit Windows console program, cross-built with mingw-w64 and run under
# Wine's 32-bit loader.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QUORLAP_MINGW_PREFIX i686-w64-mingw32)
set(QUORLAP_WINE wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
