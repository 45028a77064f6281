# cmake -DOBJDUMP=objdump -DNM=nm -DPROGRAM=quorlap.exe -P program_image.cmake
# Fails, saying why, unless the program imports from KERNEL32.dll alone and
# holds nothing that a C run-time's start-up would have had to run: it has
# no such start-up code, so static constructors, initialiser tables and
# thread-local storage would go unserved. Its one resource is the version
# information. Then prints its hardening table, and fails unless every row
# holds.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/hardening_table.cmake)
execute_process(COMMAND ${OBJDUMP} -p -h ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
set(problems "")

# The word size of the list below follows the processor.
if(dump MATCHES "file format pei-x86-64")
    set(pointer_size 8)
elseif(dump MATCHES "file format pei-i386")
    set(pointer_size 4)
else()
    message(FATAL_ERROR "${PROGRAM} is neither a 32-bit nor a 64-bit x86 Windows program")
endif()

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

# The sections the compiler and linker make of the program's own code and
# data (on x86-64 with its unwind tables, .pdata and .xdata), and the version
# resource; a new one (.CRT or .tls, say, which only a C run-time's start-up
# serves) is refused.
set(known_sections .text .data .rdata .eh_fram .pdata .xdata .bss .idata .rsrc .reloc)
string(REGEX MATCHALL "\n +[0-9]+ [^ \n]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +2\\*\\*"
             section_lines "${dump}")
foreach(line IN LISTS section_lines)
    string(REGEX REPLACE "^\n +[0-9]+ ([^ ]+) .*" "\\1" section "${line}")
    list(APPEND sections ${section})
    if(NOT section IN_LIST known_sections)
        list(APPEND problems "has a ${section} section")
    endif()
endforeach()
if(NOT .rsrc IN_LIST sections)
    list(APPEND problems "has no resource section")
endif()
# The resources are the version information alone: one type, 16.
if(NOT dump MATCHES "Type Table: [^\n]*Num Names: 0, IDs: 1\n[^\n]*Entry: ID: 0x000010,")
    list(APPEND problems "holds resources other than the version information alone")
endif()

# The linker brackets the constructor list with -1 and 0: an empty list is
# those two words alone. Its symbol carries i686's underscore; the 64-bit
# linker defines that spelling too.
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
    math(EXPR entries "(${destructors} - ${constructors}) / ${pointer_size} - 2")
    if(NOT entries EQUAL 0)
        list(APPEND problems "has ${entries} static constructor(s)")
    endif()
endif()

# The hardening, from the optional header's DllCharacteristics and the
# sections' flags: placed anywhere (with the relocations to move it), and
# anywhere in the 64-bit space on x86-64; data never executed; no section
# both writable and executable, none of read-only data executable. Windows
# has no read-only range made after relocation: the loader writes the
# import addresses into .idata, which stays writable.
string(REGEX MATCH "DllCharacteristics[^\n]*\n((\t+[A-Z_]+\n)*)" characteristics "${dump}")
set(characteristics "${CMAKE_MATCH_1}")
if(characteristics MATCHES "DYNAMIC_BASE" AND .reloc IN_LIST sections)
    quorlap_row("PIE (DYNAMIC_BASE)" TRUE)
else()
    quorlap_row("PIE (DYNAMIC_BASE)" FALSE "not relocatable")
endif()
if(pointer_size EQUAL 8)
    if(characteristics MATCHES "HIGH_ENTROPY_VA")
        quorlap_row("HIGH_ENTROPY_VA" TRUE)
    else()
        quorlap_row("HIGH_ENTROPY_VA" FALSE "placed in the low 4 GiB only")
    endif()
else()
    quorlap_row("HIGH_ENTROPY_VA" n/a)
endif()
quorlap_row("RELRO applied" n/a)
if(symbols MATCHES " T _?__stack_chk_fail\n" AND symbols MATCHES " [BD] _?__stack_chk_guard\n")
    quorlap_row("stack guard" TRUE)
else()
    quorlap_row("stack guard" FALSE "no stack protector")
endif()
if(characteristics MATCHES "NX_COMPAT")
    quorlap_row("NX (NX_COMPAT)" TRUE)
else()
    quorlap_row("NX (NX_COMPAT)" FALSE "data may be executed")
endif()
string(REGEX MATCHALL "\n +[0-9]+ [^ \n]+ [^\n]*\n +[A-Z, ]+" section_flags "${dump}")
set(writable_code FALSE)
set(executable_rdata FALSE)
foreach(entry IN LISTS section_flags)
    string(REGEX REPLACE "^\n +[0-9]+ ([^ ]+) .*" "\\1" name "${entry}")
    if(entry MATCHES "CODE" AND NOT entry MATCHES "READONLY")
        set(writable_code TRUE)
    endif()
    if(name STREQUAL ".rdata" AND entry MATCHES "CODE")
        set(executable_rdata TRUE)
    endif()
endforeach()
if(NOT writable_code)
    quorlap_row("no W+X section" TRUE)
else()
    quorlap_row("no W+X section" FALSE "a section is writable and executable")
endif()
if(NOT executable_rdata)
    quorlap_row("read-only data not exec" TRUE)
else()
    quorlap_row("read-only data not exec" FALSE ".rdata is executable")
endif()
quorlap_print_table(${PROGRAM} failed_rows)
list(APPEND problems ${failed_rows})

if(problems)
    list(JOIN problems "; " text)
    message(FATAL_ERROR "${PROGRAM}: ${text}")
endif()
message(STATUS "${PROGRAM}: imports from KERNEL32.dll alone, nothing for start-up to run, "
               "a version resource and no other new section")
