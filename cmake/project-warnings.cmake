# Warnings on the project's own targets only, made errors through the
# target property, so that `cmake --compile-no-warning-as-error` turns that
# off for a packager; the vendored GoogleTest is built with its own settings.
set(QUORLAP_WARNINGS -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow)

function(quorlap_warn_targets_under directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            target_compile_options(${target} PRIVATE ${QUORLAP_WARNINGS})
            set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${subdirectory} NORMALIZE inside)
        if(inside)
            quorlap_warn_targets_under(${subdirectory})
        endif()
    endforeach()
endfunction()
