# Pipes INPUT through PROBE (run by EMULATOR, "|"-separated, when given) and
# compares its output with EXPECTED.
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
execute_process(COMMAND ${EMULATOR} ${PROBE}
                INPUT_FILE ${INPUT}
                OUTPUT_VARIABLE output
                RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
string(REPLACE "\r\n" "\n" output "${output}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "read_probe ended with ${status}")
endif()
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "read_probe wrote:\n${output}\nexpected:\n${expected}")
endif()
