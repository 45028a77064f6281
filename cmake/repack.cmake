# Run by cpack after it has written its packages (CPACK_POST_BUILD_SCRIPTS):
# writes each one again so that its bytes depend on the sources and the
# epoch alone, not on who builds it, with what umask, or on which
# filesystem. Every folder and program is 0755, every other file 0644, the
# owner is root (uid 0), the entries are in sorted order and every time
# stamp is SOURCE_DATE_EPOCH (set by CPackProjectConfig.cmake).
#   .deb     written again by dpkg-deb from the tree cpack installed and
#            the control file of cpack's package, with the lintian override
#            added, md5sums and Installed-Size as dpkg's tools make them
#            (each file's size rounded up to a KiB, one KiB for each folder);
#   .zip     by cmake/repack-zip.py from the tree cpack installed, without
#            the uid/gid extra field;
#   .tar.gz  by tar and gzip, from the tracked files alone when the source
#            folder is the top of a git work tree (else from every file of
#            the unpacked tarball it is), with .source-date-epoch added.
# The trees, not cpack's archives, since cpack 3.25 finds no file to archive
# under a path that holds glob characters such as "[": the files here are
# listed with find, never with file(GLOB). A package without the program,
# or a tarball without the top CMakeLists.txt, is refused.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "repack.cmake: SOURCE_DATE_EPOCH is '${epoch}', not a number of seconds")
endif()
set(scratch "${CPACK_TOPLEVEL_DIRECTORY}/repack")
set(tools ${CMAKE_CURRENT_LIST_DIR})
file(MAKE_DIRECTORY ${scratch})

function(run)
    execute_process(COMMAND ${ARGV} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(JOIN ARGV " " command)
        message(FATAL_ERROR "repack.cmake: '${command}' failed (${status})")
    endif()
endfunction()

# The entries under TREE, folders too, relative to it and sorted, in OUTPUT;
# find, not file(GLOB), so that any character in TREE's path is taken as
# it stands. MORE are find's tests after the folder (such as -type f).
function(tree_entries tree output)
    execute_process(COMMAND find . -mindepth 1 ${ARGN} -printf "%P\n" WORKING_DIRECTORY ${tree}
                    OUTPUT_VARIABLE entries RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "repack.cmake: could not list ${tree}")
    endif()
    string(REGEX REPLACE "\n$" "" entries "${entries}")
    string(REPLACE "\n" ";" entries "${entries}")
    list(SORT entries)
    set(${output} "${entries}" PARENT_SCOPE)
endfunction()

# Refuses to write PACKAGE when TREE holds no program of that name.
function(require_program tree package)
    tree_entries(${tree} programs -type f -name ${CPACK_QUORLAP_PROGRAM})
    if(NOT programs)
        file(REMOVE ${package})
        message(FATAL_ERROR "repack.cmake: no ${CPACK_QUORLAP_PROGRAM} in ${tree}: "
                            "${package} would be without the program, and is not written")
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
    file(MAKE_DIRECTORY ${root})
    # The control file from cpack's package; the files from the tree it
    # installed, less what it wrote there to make the package.
    run(${dpkg_deb} --control ${package} ${root}/DEBIAN)
    tree_entries(${CPACK_TEMPORARY_DIRECTORY} installed -maxdepth 1)
    list(REMOVE_ITEM installed control md5sums debian-binary control.tar.gz data.tar.gz DEBIAN)
    foreach(entry IN LISTS installed)
        run(cp -R ${CPACK_TEMPORARY_DIRECTORY}/${entry} ${root}/)
    endforeach()
    require_program(${root} ${package})
    if(CPACK_QUORLAP_LINTIAN_OVERRIDE)
        file(MAKE_DIRECTORY ${root}/usr/share/lintian/overrides)
        file(COPY_FILE ${CPACK_QUORLAP_LINTIAN_OVERRIDE} ${root}/usr/share/lintian/overrides/quorlap)
    endif()

    tree_entries(${root} entries)
    list(FILTER entries EXCLUDE REGEX "^DEBIAN(/|$)")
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
    require_program(${CPACK_TEMPORARY_DIRECTORY} ${package})
    get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)
    run(${CPACK_QUORLAP_PYTHON} ${tools}/repack-zip.py ${package} ${epoch}
        ${CPACK_TEMPORARY_DIRECTORY} ${top})
endfunction()

# The files of the tarball, relative to the source folder, in SOURCE_FILES:
# taken from the source folder itself, not from cpack's copy of it.
function(source_files)
    set(source ${CPACK_QUORLAP_SOURCE_DIR})
    include(${tools}/git-work-tree-top.cmake)
    quorlap_is_git_work_tree_top("${CPACK_QUORLAP_GIT}" ${source} tracked)
    if(tracked)
        quorlap_git("${CPACK_QUORLAP_GIT}" ${source} files -c core.quotePath=false ls-files --cached)
        string(REPLACE "\n" ";" files "${files}")
        list(FILTER files EXCLUDE REGEX "^\\.gitignore$")
        # A tracked file deleted in the work tree is not shipped.
        set(present "")
        foreach(file IN LISTS files)
            if(EXISTS ${source}/${file} AND NOT IS_DIRECTORY ${source}/${file})
                list(APPEND present ${file})
            endif()
        endforeach()
        set(files ${present})
    else()
        # An unpacked tarball: all its files, less what building adds.
        tree_entries(${source} files "(" -path ./build -o -name .git -o -name __pycache__ ")"
                     -prune -o -type f ! -name .gitignore ! -name "*.pyc")
        file(RELATIVE_PATH binary ${source} ${CPACK_QUORLAP_BINARY_DIR})
        set(outside "")
        foreach(file IN LISTS files)
            string(FIND "${file}" "${binary}/" at)
            if(NOT at EQUAL 0)
                list(APPEND outside ${file})
            endif()
        endforeach()
        set(files ${outside})
    endif()
    list(APPEND files .source-date-epoch)
    list(REMOVE_DUPLICATES files)
    list(SORT files)
    set(source_files ${files} PARENT_SCOPE)
endfunction()

function(repack_source package)
    # A clean tree of the chosen files, its top folder named as cpack's copy
    # of the source folder is.
    get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)
    source_files()
    set(tree ${scratch}/source)
    file(REMOVE_RECURSE ${tree})
    foreach(file IN LISTS source_files)
        get_filename_component(folder ${tree}/${top}/${file} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        if(NOT file STREQUAL ".source-date-epoch")
            file(COPY_FILE ${CPACK_QUORLAP_SOURCE_DIR}/${file} ${tree}/${top}/${file})
        endif()
    endforeach()
    file(WRITE ${tree}/${top}/.source-date-epoch "${epoch}\n")
    if(NOT EXISTS ${tree}/${top}/CMakeLists.txt)
        file(REMOVE ${package})
        message(FATAL_ERROR "repack.cmake: the source tarball would be without the project's "
                            "files, and is not written")
    endif()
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
