# cmake -DINPUT=LICENSE -DOUTPUT=copyright -P debian-copyright.cmake
# Writes the license file INPUT (a title, a "Copyright (c) ..." line, then
# the license text) as a Debian machine-readable copyright file, so that the
# package carries the very text of the repository's LICENSE.
file(STRINGS ${INPUT} lines)
set(holder "")
set(text "")
foreach(line IN LISTS lines)
    if(holder STREQUAL "")
        if(line MATCHES "^Copyright \\(c\\) (.+)$")
            set(holder "${CMAKE_MATCH_1}")
        endif()
    elseif(line STREQUAL "")
        # An empty line inside a field is a lone full stop.
        string(APPEND text " .\n")
    else()
        string(APPEND text " ${line}\n")
    endif()
endforeach()
if(holder STREQUAL "")
    message(FATAL_ERROR "${INPUT} has no 'Copyright (c) ...' line")
endif()
# The license text starts after the empty line that follows the copyright.
string(REGEX REPLACE "^ \\.\n" "" text "${text}")
string(CONCAT copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: quorlap\n"
       "\n"
       "Files: *\n"
       "Copyright: ${holder}\n"
       "License: Expat\n"
       "Comment: The MIT license, as in the file LICENSE of the source. The program\n"
       " is the project's own code alone: it makes its own system calls and links\n"
       " no C library and no other library.\n"
       "\n"
       "License: Expat\n"
       "${text}")
file(WRITE ${OUTPUT} "${copyright}")
