# cmake -DREADELF=readelf -DNM=nm -DPROGRAM=quorlap -P linux_program_image.cmake
# Fails, saying why, unless the Linux program stands on the kernel alone: no
# interpreter and no dynamic section (nothing for a loader to do), no
# thread-local storage (only a C library's start-up sets it up), and nothing
# of a C library in it: none of its start-up's, stdio's, allocator's or
# loader's symbols, no errno, and none of its version strings. The few C
# library functions the program carries itself are the program's own.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${READELF} -W -l -S -d ${PROGRAM} OUTPUT_VARIABLE dump
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READELF} could not read ${PROGRAM}")
endif()
set(problems "")

if(NOT dump MATCHES "Type: +EXEC ")
    if(NOT dump MATCHES "Elf file type is EXEC ")
        list(APPEND problems "is not a fixed-address executable")
    endif()
endif()
foreach(header INTERP DYNAMIC TLS)
    if(dump MATCHES "\n +${header} ")
        list(APPEND problems "has a ${header} program header")
    endif()
endforeach()
foreach(section .interp .dynamic .dynsym .tdata .tbss .note.ABI-tag)
    string(REPLACE "." "\\." pattern "${section}")
    if(dump MATCHES "\\] ${pattern} ")
        list(APPEND problems "has a ${section} section")
    endif()
endforeach()

# Symbols that only a C library (or its start-up files) defines.
execute_process(COMMAND ${NM} ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
endif()
if(NOT symbols MATCHES " T _start\n")
    list(APPEND problems "has no entry symbol to inspect")
endif()
string(REGEX MATCHALL "\n[0-9a-f]* *[A-Za-z] (__libc_[^\n]*|_IO_[^\n]*|_dl_[^\n]*|__GI_[^\n]*|_nl_[^\n]*|__tunables[^\n]*|__errno_location|errno|malloc|free|printf|__cxa_[^\n]*|__gxx_personality_v0|_init|_fini)\n"
       library_symbols "${symbols}")
foreach(line IN LISTS library_symbols)
    string(REGEX REPLACE "^\n[0-9a-f]* *[A-Za-z] " "" name "${line}")
    string(STRIP "${name}" name)
    list(APPEND found_symbols ${name})
endforeach()
if(found_symbols)
    list(LENGTH found_symbols count)
    list(SUBLIST found_symbols 0 5 shown)
    list(JOIN shown ", " shown)
    list(APPEND problems "holds ${count} C library symbol(s) (${shown})")
endif()

# The C library's version strings, whether or not the symbols were stripped.
file(STRINGS ${PROGRAM} versions REGEX "GLIBC|GNU C Library|glibc|libc\\.so")
if(versions)
    list(GET versions 0 first)
    list(APPEND problems "holds C library strings (\"${first}\")")
endif()

if(problems)
    list(JOIN problems "; " text)
    message(FATAL_ERROR "${PROGRAM}: ${text}")
endif()
message(STATUS "${PROGRAM}: no interpreter, no dynamic section, no C library")
