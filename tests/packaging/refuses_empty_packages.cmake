# cmake/repack.cmake, as cpack runs it after writing a package, given what
# cpack writes under a build path with "[" in it: an installed tree without
# the program, a source folder without the project's files. It must fail,
# saying why, and leave no package behind. The scratch path has "[" too.
set(root "${SCRATCH}/br[x]")
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${root}/installed/quorlap-1.1-win32 ${root}/source ${root}/top)
# The texts were installed, the program was not.
file(WRITE ${root}/installed/quorlap-1.1-win32/README.txt "text\r\n")

# package | the tree cpack made | what the refusal says
set(cases
    "quorlap-1.1-win32.zip|${root}/installed/quorlap-1.1-win32|without the program"
    "quorlap-1.1.tar.gz|${root}/source/quorlap-1.1|without the project's files")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 tree)
    list(GET case 2 expected)
    set(package ${root}/${name})
    file(WRITE ${package} "as cpack wrote it")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1000000000 ${CMAKE_COMMAND}
                -DCPACK_PACKAGE_FILES=${package} -DCPACK_TEMPORARY_DIRECTORY=${tree}
                -DCPACK_TOPLEVEL_DIRECTORY=${root}/top -DCPACK_QUORLAP_PROGRAM=quorlap.exe
                -DCPACK_QUORLAP_PYTHON=python3 -DCPACK_QUORLAP_SOURCE_DIR=${root}/source
                -DCPACK_QUORLAP_BINARY_DIR=${root}/source/build -P ${REPACK}
        RESULT_VARIABLE status ERROR_VARIABLE error)
    string(REGEX REPLACE "[ \n]+" " " error "${error}")
    if(status EQUAL 0)
        message(SEND_ERROR "${name}: written from ${tree}")
    elseif(NOT error MATCHES "${expected}")
        message(SEND_ERROR "${name}: refused, but not for being ${expected}: ${error}")
    endif()
    if(EXISTS ${package})
        message(SEND_ERROR "${name}: refused, but left behind")
    endif()
endforeach()
