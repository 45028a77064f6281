# What `cpack` makes from a build: on Linux a Debian package of the static
# program, its man page, copyright and changelog; on Windows a zip of the
# program, its own README, the man page, the license and the changelog as text;
# and from either, with CPackSourceConfig.cmake, a tarball of the source.
# Included from the top-level CMakeLists.txt after the quorlap target exists.

set(QUORLAP_PACKAGE_MAINTAINER "quorlap maintainers <maintainers@quorlap.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

# Two builds of one commit make the same bytes: every time stamp in what is
# shipped is SOURCE_DATE_EPOCH, taken from the environment when it is set at
# configure time, else the last commit's time when this folder is the top of
# a git work tree, else the epoch a source tarball carries in
# .source-date-epoch. A commit re-runs the configuration so that the time
# follows it. A tarball unpacked inside some other repository must not take
# that repository's time, hence the comparison of the two tops.
set(epoch_file ${PROJECT_SOURCE_DIR}/.source-date-epoch)
find_program(QUORLAP_GIT git)
include(${PROJECT_SOURCE_DIR}/cmake/git-work-tree-top.cmake)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUORLAP_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(epoch_from "the environment's SOURCE_DATE_EPOCH")
else()
    quorlap_is_git_work_tree_top("${QUORLAP_GIT}" ${PROJECT_SOURCE_DIR} epoch_from_git)
    if(epoch_from_git)
        execute_process(COMMAND ${QUORLAP_GIT} log -1 --format=%ct
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE QUORLAP_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_QUIET)
        execute_process(COMMAND ${QUORLAP_GIT} rev-parse --git-path logs/HEAD
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        set(epoch_from "the last commit")
        cmake_path(ABSOLUTE_PATH head_log BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        if(EXISTS ${head_log})
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
        endif()
    elseif(EXISTS ${epoch_file})
        file(STRINGS ${epoch_file} QUORLAP_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
        set(epoch_from "${epoch_file}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${epoch_file})
    else()
        # A copy of the tree without either: its files carry some time at least.
        file(TIMESTAMP ${PROJECT_SOURCE_DIR}/changelog QUORLAP_SOURCE_DATE_EPOCH "%s" UTC)
        set(epoch_from "the changelog's modification time (no git work tree, no .source-date-epoch)")
    endif()
endif()
if(NOT QUORLAP_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${QUORLAP_SOURCE_DATE_EPOCH}', not a number of seconds")
endif()
message(STATUS "Time stamps of the packages: ${QUORLAP_SOURCE_DATE_EPOCH}, from ${epoch_from}")

# The copyright line of LICENSE, for the places that show one line.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_copyright REGEX "^Copyright \\(c\\) ")
set(QUORLAP_LICENSE_LINE "${license_copyright}. MIT License.")

set(CPACK_PACKAGE_NAME quorlap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "quorlap maintainers")
set(CPACK_PACKAGE_CONTACT "${QUORLAP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "volume and weight of a cylinder and a cone with a shared radius")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "An interactive console calculator. For a cylinder and a cone that share\n"
       "one radius it asks for the radius and both heights and shows the base\n"
       "area, both volumes and the total volume; then it asks for new heights for\n"
       "a steel cylinder and a lead cone and shows their weights. Every value is\n"
       "a single-precision number, read and shown exactly.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
# Debian strips its binaries; the zip is smaller for it too.
set(CPACK_STRIP_FILES ON)
# Directories as Debian wants them for `cmake --install`; in the packages
# the repacking below fixes every mode, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Read by cpack itself: the archive writers, and strip on a Windows program,
# take their time stamps from SOURCE_DATE_EPOCH; the zip's DOS times are
# local times.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE}
     CONTENT "set(ENV{SOURCE_DATE_EPOCH} @QUORLAP_SOURCE_DATE_EPOCH@)\nset(ENV{TZ} UTC)\n" @ONLY)

# CPack 3.25 leaves the builder's umask, owner and directory order in its
# archives, and counts folders into Installed-Size; each package it makes is
# written again by cmake/repack.cmake, the same bytes whoever builds it.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/repack.cmake)
set(CPACK_QUORLAP_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_QUORLAP_GIT "${QUORLAP_GIT}")

# The source tarball: the tracked files alone (repack.cmake takes the list
# from git), or every file of an unpacked tarball, with the epoch in
# .source-date-epoch. The patterns are regular expressions, written into CPackSourceConfig.cmake
# as they stand, so each backslash is doubled once more.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME quorlap-${PROJECT_VERSION})
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\\\\\1" source_pattern "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\\\\\1" binary_pattern "${PROJECT_BINARY_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
    "^${source_pattern}/build/"
    "^${binary_pattern}/"
    "/\\\\.git$"
    "/\\\\.git/"
    "/\\\\.gitignore$"
    "/__pycache__/"
    "\\\\.pyc$")

# Rendered or compressed copies of the repository's texts. Made here, since
# Makefile generators, unlike Ninja, make no folder for a rule's output.
set(text_dir ${PROJECT_BINARY_DIR}/package-text)
file(MAKE_DIRECTORY ${text_dir})

if(WIN32)
    # The version resource shown in the program's properties. The linker,
    # and strip when cpack ships the program, take the header's time stamp
    # from SOURCE_DATE_EPOCH.
    enable_language(RC)
    foreach(part MINOR PATCH)
        set(QUORLAP_VERSION_${part} "${PROJECT_VERSION_${part}}")
        if(QUORLAP_VERSION_${part} STREQUAL "")
            set(QUORLAP_VERSION_${part} 0)
        endif()
    endforeach()
    set(QUORLAP_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-version.rc.in
                   ${PROJECT_BINARY_DIR}/quorlap-version.rc @ONLY)
    target_sources(quorlap PRIVATE ${PROJECT_BINARY_DIR}/quorlap-version.rc)
    set_target_properties(
        quorlap PROPERTIES CXX_LINKER_LAUNCHER
                           "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${QUORLAP_SOURCE_DATE_EPOCH}")

    # The zip unpacks to one folder with everything at its top. The text
    # files get CR LF line ends so that any Windows editor shows them.
    set(CPACK_GENERATOR ZIP)
    # One zip for each Windows processor, named for it.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(CPACK_SYSTEM_NAME win64)
    else()
        set(CPACK_SYSTEM_NAME win32)
    endif()
    find_program(QUORLAP_PYTHON python3)
    if(NOT QUORLAP_PYTHON)
        message(FATAL_ERROR "python3 writes the Windows zip again with fixed modes: install python3")
    endif()
    set(CPACK_QUORLAP_PYTHON ${QUORLAP_PYTHON})
    find_program(QUORLAP_GROFF groff)
    if(NOT QUORLAP_GROFF)
        message(FATAL_ERROR "groff renders the man page for the Windows zip: install groff-base")
    endif()
    set(to_text ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake)
    add_custom_command(
        OUTPUT ${text_dir}/quorlap.txt
        COMMAND ${CMAKE_COMMAND} -DGROFF=${QUORLAP_GROFF} -DINPUT=${PROJECT_SOURCE_DIR}/docs/quorlap.1
                -DOUTPUT=${text_dir}/quorlap.txt -P ${to_text}
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/quorlap.1 ${to_text}
        COMMENT "Rendering the man page as text"
        VERBATIM)
    set(texts ${text_dir}/quorlap.txt)
    # Windows users get a README of their own, not the one for building.
    foreach(text docs/windows/README.txt LICENSE changelog)
        cmake_path(GET text STEM name)
        add_custom_command(
            OUTPUT ${text_dir}/${name}.txt
            COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/${text}
                    -DOUTPUT=${text_dir}/${name}.txt -P ${to_text}
            DEPENDS ${PROJECT_SOURCE_DIR}/${text} ${to_text}
            VERBATIM)
        list(APPEND texts ${text_dir}/${name}.txt)
    endforeach()
    add_custom_target(quorlap_package_text ALL DEPENDS ${texts})
    install(TARGETS quorlap RUNTIME DESTINATION .)
    install(FILES ${texts} DESTINATION .)
else()
    # Debian wants the man page and the changelog compressed, without a name
    # or time stamp in the gzip header, and the copyright in its
    # machine-readable form.
    set(man_page ${text_dir}/quorlap.1.gz)
    set(changelog ${text_dir}/changelog.gz)
    set(copyright ${text_dir}/copyright)
    set(gzip sh -c "gzip -9n -c \"$1\" > \"$2\"" sh)
    add_custom_command(
        OUTPUT ${man_page}
        COMMAND ${gzip} ${PROJECT_SOURCE_DIR}/docs/quorlap.1 ${man_page}
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/quorlap.1
        VERBATIM)
    add_custom_command(
        OUTPUT ${changelog}
        COMMAND ${gzip} ${PROJECT_SOURCE_DIR}/changelog ${changelog}
        DEPENDS ${PROJECT_SOURCE_DIR}/changelog
        VERBATIM)
    set(to_copyright ${PROJECT_SOURCE_DIR}/cmake/debian-copyright.cmake)
    add_custom_command(
        OUTPUT ${copyright}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/LICENSE -DOUTPUT=${copyright}
                -P ${to_copyright}
        DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${to_copyright}
        VERBATIM)
    add_custom_target(quorlap_package_text ALL DEPENDS ${man_page} ${changelog} ${copyright})

    install(TARGETS quorlap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # As Debian's own stripping does: the compiler's version notes go too.
    install(CODE "execute_process(
        COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:quorlap>\"
        COMMAND_ERROR_IS_FATAL ANY)")
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${changelog} ${copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR})
    # The lintian override belongs to the package alone: repack.cmake adds it
    # there, and `cmake --install` leaves it out.
    set(CPACK_QUORLAP_LINTIAN_OVERRIDE ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides)

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION math)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The program is linked statically: it needs no shared library, so the
    # package depends on nothing.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
    # The architecture the program was built for, not the build machine's.
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${QUORLAP_DEBIAN_ARCHITECTURE})
endif()

include(CPack)
