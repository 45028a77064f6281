# cmake -DINPUT=file -DOUTPUT=file [-DGROFF=groff] -P windows-text.cmake
# Writes INPUT with CR LF line ends; with GROFF, INPUT is a man page and is
# rendered to plain text first (no bold, underline or hyphenation).
if(GROFF)
    execute_process(COMMAND ${GROFF} -man -Tascii -rHY=0 -P-cbou ${INPUT}
                    OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${GROFF} could not render ${INPUT}")
    endif()
else()
    file(READ ${INPUT} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
