# What `cpack` makes from a build: on Linux a Debian package of the static
# program and its man page, on Windows a zip of the program, the README and
# the man page as text. Included from the top-level CMakeLists.txt after the
# quorlap target exists.

set(QUORLAP_PACKAGE_MAINTAINER "quorlap maintainers <maintainers@quorlap.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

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

if(WIN32)
    # The zip unpacks to one folder with everything at its top. The text
    # files get CR LF line ends so that any Windows editor shows them.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win32)
    find_program(QUORLAP_GROFF groff)
    if(NOT QUORLAP_GROFF)
        message(FATAL_ERROR "groff renders the man page for the Windows zip: install groff-base")
    endif()
    set(text_dir ${PROJECT_BINARY_DIR}/package-text)
    set(to_text ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake)
    add_custom_command(
        OUTPUT ${text_dir}/quorlap.txt
        COMMAND ${CMAKE_COMMAND} -DGROFF=${QUORLAP_GROFF} -DINPUT=${PROJECT_SOURCE_DIR}/docs/quorlap.1
                -DOUTPUT=${text_dir}/quorlap.txt -P ${to_text}
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/quorlap.1 ${to_text}
        COMMENT "Rendering the man page as text"
        VERBATIM)
    add_custom_command(
        OUTPUT ${text_dir}/README.txt
        COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/README.md
                -DOUTPUT=${text_dir}/README.txt -P ${to_text}
        DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${to_text}
        VERBATIM)
    add_custom_target(quorlap_package_text ALL DEPENDS ${text_dir}/quorlap.txt
                                                       ${text_dir}/README.txt)
    install(TARGETS quorlap RUNTIME DESTINATION .)
    install(FILES ${text_dir}/README.txt ${text_dir}/quorlap.txt DESTINATION .)
else()
    # Debian wants man pages compressed, without a name or time stamp in the
    # gzip header so that the same source gives the same package.
    set(man_page ${PROJECT_BINARY_DIR}/quorlap.1.gz)
    add_custom_command(
        OUTPUT ${man_page}
        COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/docs/quorlap.1
                ${man_page}
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/quorlap.1
        VERBATIM)
    add_custom_target(quorlap_man_page ALL DEPENDS ${man_page})
    install(TARGETS quorlap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION math)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The program is linked statically: it needs no shared library, so the
    # package depends on nothing.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
    # The architecture the program was built for, not the build machine's.
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
        set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
        set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
    endif()
endif()

include(CPack)
