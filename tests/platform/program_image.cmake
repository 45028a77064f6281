# cmake -DOBJDUMP=objdump -DNM=nm -DPROGRAM=quorlap.exe -P program_image.cmake
# Fails, saying why, unless the program imports from KERNEL32.dll alone and
# holds nothing that a C run-time's start-up would have had to run: it has
# no such start-up code, so static constructors, initialiser tables and
# thread-local storage would go unserved.
execute_process(COMMAND ${OBJDUMP} -p -h ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
set(problems "")

string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
    list(APPEND problems "imports from no DLL at all")
endif()
foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: " "" library "${import}")
    string(TOUPPER "${library}" library)
    if(NOT library STREQUAL "KERNEL32.DLL")
        list(APPEND problems "imports from ${library}")
    endif()
endforeach()

foreach(section .CRT .tls)
    if(dump MATCHES "\n +[0-9]+ ${section} ")
        list(APPEND problems "has a ${section} section")
    endif()
endforeach()

# The linker brackets the constructor list with -1 and 0: an empty list is
# those two words alone.
execute_process(COMMAND ${NM} ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
endif()
if(symbols MATCHES "([0-9a-f]+) T ___CTOR_LIST__\n")
    math(EXPR constructors "0x${CMAKE_MATCH_1}")
endif()
if(symbols MATCHES "([0-9a-f]+) T ___DTOR_LIST__\n")
    math(EXPR destructors "0x${CMAKE_MATCH_1}")
endif()
if(NOT DEFINED constructors OR NOT DEFINED destructors)
    list(APPEND problems "has no constructor or destructor list to inspect")
else()
    math(EXPR entries "(${destructors} - ${constructors}) / 4 - 2")
    if(NOT entries EQUAL 0)
        list(APPEND problems "has ${entries} static constructor(s)")
    endif()
endif()

if(problems)
    list(JOIN problems "; " text)
    message(FATAL_ERROR "${PROGRAM}: ${text}")
endif()
message(STATUS "${PROGRAM}: imports from KERNEL32.dll alone, nothing for start-up to run")
