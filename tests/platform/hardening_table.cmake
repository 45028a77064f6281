# The hardening table that the image checks print, as checksec does: one
# row per property, "yes" or "no", or "n/a" where the system has no such
# thing.

set(quorlap_rows "")
set(quorlap_failed_rows "")

# quorlap_row(<name> <holds: TRUE/FALSE/n/a> [why it does not hold])
macro(quorlap_row name holds)
    if("${holds}" STREQUAL "n/a")
        set(shown "n/a")
    elseif(${holds})
        set(shown "yes")
    else()
        set(shown "no")
        list(APPEND quorlap_failed_rows "${name}: ${ARGN}")
    endif()
    string(LENGTH "${name}" name_length)
    math(EXPR padding "28 - ${name_length}")
    string(REPEAT " " ${padding} spaces)
    string(APPEND quorlap_rows "  ${name}${spaces}${shown}\n")
endmacro()

# Prints the table under the program's name; returns the failed rows in
# the variable named.
macro(quorlap_print_table program failed)
    get_filename_component(shown_name "${program}" NAME)
    message(STATUS "${shown_name}:\n${quorlap_rows}")
    set(${failed} ${quorlap_failed_rows})
endmacro()
