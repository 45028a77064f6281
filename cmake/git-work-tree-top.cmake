# quorlap_is_git_work_tree_top(GIT FOLDER RESULT): RESULT is TRUE when
# FOLDER is the top of a git work tree (it holds .git), FALSE when it is not
# (an unpacked source tarball, perhaps inside some other repository). When
# FOLDER holds .git but git cannot read it, the configuration stops and
# says why, rather than take some other time or file list.
# quorlap_git(FOLDER OUTPUT ARGUMENT...): OUTPUT is what `git ARGUMENT...`
# writes, run in FOLDER; stops, saying why, when git fails.
# git is told that FOLDER, and it alone, is safe, so that root may build a
# clone that another user owns. Included by packaging.cmake and, in cpack,
# by repack.cmake.
function(quorlap_is_git_work_tree_top git folder result)
    set(${result} FALSE PARENT_SCOPE)
    if(NOT EXISTS ${folder}/.git)
        return()
    endif()
    if(NOT git)
        message(FATAL_ERROR
                "${folder} is a git work tree, and the packages take their time stamps and the "
                "tarball its files from git: install git, or set SOURCE_DATE_EPOCH")
    endif()
    quorlap_git("${git}" ${folder} top rev-parse --show-toplevel)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${folder}" folder)
    if(top STREQUAL folder)
        set(${result} TRUE PARENT_SCOPE)
    endif()
endfunction()

function(quorlap_git git folder output)
    file(REAL_PATH "${folder}" top)
    execute_process(COMMAND ${git} -c safe.directory=${top} ${ARGN} WORKING_DIRECTORY ${folder}
                    OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_VARIABLE error ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR
                "git ${command} failed in ${folder}: ${error}\n"
                "The packages take their time stamps, and the tarball its files, from git. "
                "Make git able to read this work tree, or set SOURCE_DATE_EPOCH to the time "
                "stamps wanted (seconds since 1970).")
    endif()
    set(${output} "${text}" PARENT_SCOPE)
endfunction()
