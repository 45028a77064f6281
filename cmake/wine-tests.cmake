# Tests of the Windows build run under Wine through the cross-compiling
# emulator (cmake/wine-run.sh). One Wine server serves the whole CTest run:
# started before the first test, stopped after the last.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR))
    return()
endif()

list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 quorlap_wine_run)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 quorlap_wine_prefix)
file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake
     "set(CTEST_CUSTOM_PRE_TEST \"${quorlap_wine_run} ${quorlap_wine_prefix} --start-server\")\n"
     "set(CTEST_CUSTOM_POST_TEST \"${quorlap_wine_run} ${quorlap_wine_prefix} --stop-server\")\n")
