# Run by cpack after it has written its packages (CPACK_POST_BUILD_SCRIPTS):
# writes each one again so that its bytes depend on the sources and the
# epoch alone, not on who builds it, with what umask, or on which
# filesystem. Every folder and program is 0755, every other file 0644, the
# owner is root (uid 0), the entries are in sorted order and every time
# stamp is SOURCE_DATE_EPOCH (set by CPackProjectConfig.cmake).
#   .deb     written again by dpkg-deb from its own unpacked tree, with the
#            lintian override added, md5sums and Installed-Size as dpkg's
#            tools make them (each file's size rounded up to a KiB, one KiB
#            for each folder);
#   .zip     by cmake/repack-zip.py, without the uid/gid extra field;
#   .tar.gz  by tar and gzip, from the tracked files alone when the source
#            folder is the top of a git work tree (else from every file of
#            the unpacked tarball it is), with .source-date-epoch added.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "repack.cmake: SOURCE_DATE_EPOCH is '${epoch}', not a number of seconds")
endif()
set(scratch "${CPACK_TOPLEVEL_DIRECTORY}/repack")
file(MAKE_DIRECTORY ${scratch})

function(run)
    execute_process(COMMAND ${ARGV} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(JOIN ARGV " " command)
        message(FATAL_ERROR "repack.cmake: '${command}' failed (${status})")
    endif()
endfunction()

# The modes a package gives: 0755 for folders and for files that anyone may
# run, 0644 for the rest; a umask of 0077 loses none of that.
function(fix_modes tree)
    run(chmod -R u=rwX,go=rX ${tree})
endfunction()

function(repack_deb package)
    find_program(dpkg_deb dpkg-deb)
    if(NOT dpkg_deb)
        message(FATAL_ERROR "repack.cmake: dpkg-deb writes the Debian package: install dpkg")
    endif()
    set(root ${scratch}/deb)
    file(REMOVE_RECURSE ${root})
    run(${dpkg_deb} --raw-extract ${package} ${root})
    if(CPACK_QUORLAP_LINTIAN_OVERRIDE)
        file(MAKE_DIRECTORY ${root}/usr/share/lintian/overrides)
        file(COPY_FILE ${CPACK_QUORLAP_LINTIAN_OVERRIDE} ${root}/usr/share/lintian/overrides/quorlap)
    endif()

    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
    list(FILTER entries EXCLUDE REGEX "^DEBIAN(/|$)")
    list(SORT entries)
    # The top folder counts too, as it does for dpkg-gencontrol.
    set(kib 1)
    set(sums "")
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY ${root}/${entry} OR IS_SYMLINK ${root}/${entry})
            math(EXPR kib "${kib} + 1")
        else()
            file(SIZE ${root}/${entry} bytes)
            math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
            file(MD5 ${root}/${entry} md5)
            string(APPEND sums "${md5}  ${entry}\n")
        endif()
    endforeach()
    file(WRITE ${root}/DEBIAN/md5sums "${sums}")
    file(READ ${root}/DEBIAN/control control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
    file(WRITE ${root}/DEBIAN/control "${control}")

    fix_modes(${root})
    run(find ${root} -exec touch -h -d @${epoch} {} +)
    # gzip, not dpkg-deb's default xz: its output does not depend on the
    # number of threads.
    run(${dpkg_deb} --root-owner-group -Zgzip -z9 --uniform-compression --build ${root} ${package})
    file(REMOVE_RECURSE ${root})
endfunction()

function(repack_zip package)
    if(NOT CPACK_QUORLAP_PYTHON)
        message(FATAL_ERROR "repack.cmake: no python3 to write ${package} with")
    endif()
    run(${CPACK_QUORLAP_PYTHON} ${CPACK_QUORLAP_SOURCE_DIR}/cmake/repack-zip.py ${package} ${epoch})
endfunction()

# The files of the tarball, relative to the source folder, in SOURCE_FILES.
function(source_files staged)
    set(source ${CPACK_QUORLAP_SOURCE_DIR})
    include(${source}/cmake/git-work-tree-top.cmake)
    quorlap_is_git_work_tree_top("${CPACK_QUORLAP_GIT}" ${source} tracked)
    if(tracked)
        execute_process(COMMAND ${CPACK_QUORLAP_GIT} -c core.quotePath=false ls-files --cached
                        WORKING_DIRECTORY ${source} OUTPUT_VARIABLE files RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "repack.cmake: git ls-files failed in ${source}")
        endif()
        string(REGEX REPLACE "\n$" "" files "${files}")
        string(REPLACE "\n" ";" files "${files}")
        # A tracked file deleted in the work tree is not shipped.
        list(FILTER files EXCLUDE REGEX "^\\.gitignore$")
        set(present "")
        foreach(file IN LISTS files)
            if(EXISTS ${staged}/${file} AND NOT IS_DIRECTORY ${staged}/${file})
                list(APPEND present ${file})
            endif()
        endforeach()
        set(files ${present})
    else()
        file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${staged} ${staged}/*)
    endif()
    list(APPEND files .source-date-epoch)
    list(REMOVE_DUPLICATES files)
    set(source_files ${files} PARENT_SCOPE)
endfunction()

function(repack_source package)
    # cpack copied the source folder, less what CPACK_SOURCE_IGNORE_FILES
    # names, to CPACK_TEMPORARY_DIRECTORY; a clean tree of the chosen files
    # is made beside it.
    set(staged ${CPACK_TEMPORARY_DIRECTORY})
    get_filename_component(top ${staged} NAME)
    file(WRITE ${staged}/.source-date-epoch "${epoch}\n")
    source_files(${staged})
    set(tree ${scratch}/source)
    file(REMOVE_RECURSE ${tree})
    foreach(file IN LISTS source_files)
        get_filename_component(folder ${tree}/${top}/${file} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(COPY_FILE ${staged}/${file} ${tree}/${top}/${file})
    endforeach()
    fix_modes(${tree})
    run(tar --create --format=gnu --sort=name --owner=root:0 --group=root:0 --mtime=@${epoch}
        --directory=${tree} --file=${scratch}/source.tar ${top})
    execute_process(COMMAND gzip -9n -c ${scratch}/source.tar OUTPUT_FILE ${package} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "repack.cmake: gzip could not write ${package}")
    endif()
    file(REMOVE_RECURSE ${tree} ${scratch}/source.tar)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.deb$")
        repack_deb(${package})
    elseif(package MATCHES "\\.zip$")
        repack_zip(${package})
    elseif(package MATCHES "\\.tar\\.gz$")
        repack_source(${package})
    else()
        message(FATAL_ERROR "repack.cmake: no way to repack ${package}")
    endif()
    message(STATUS "Repacked ${package}")
endforeach()
