# quorlap_is_git_work_tree_top(GIT FOLDER RESULT): RESULT is TRUE when
# FOLDER is the top of a git work tree, FALSE otherwise (no git, no work
# tree, or FOLDER lies inside some other repository, as an unpacked source
# tarball may). Included by packaging.cmake and, in cpack, by repack.cmake.
function(quorlap_is_git_work_tree_top git folder result)
    set(${result} FALSE PARENT_SCOPE)
    if(NOT git)
        return()
    endif()
    execute_process(COMMAND ${git} rev-parse --show-toplevel WORKING_DIRECTORY ${folder}
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status
                    ERROR_QUIET)
    if(status EQUAL 0)
        file(REAL_PATH "${top}" top)
        file(REAL_PATH "${folder}" folder)
        if(top STREQUAL folder)
            set(${result} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()
