# Tests of the Windows build run under Wine through the cross-compiling
# emulator (cmake/wine-run.sh). One Wine server serves the whole CTest run:
# started before the first test, stopped after the last.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR))
    return()
endif()

list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " quorlap_wine_run)
file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake
     "set(CTEST_CUSTOM_PRE_TEST \"${quorlap_wine_run} --start-server\")\n"
     "set(CTEST_CUSTOM_POST_TEST \"${quorlap_wine_run} --stop-server\")\n")
