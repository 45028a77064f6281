# How the program's own code is compiled, whatever the build type and
# whatever a builder adds through CFLAGS, CXXFLAGS and LDFLAGS.
#
# - No exceptions and no run-time type information: the program throws
#   nothing and asks no type, and the release programs link no C++ run-time
#   that could unwind or name a type (a personality routine, std::terminate).
#   Without these, which calls need the run-time depends on the optimiser.
# - A stack protector on every function with an array or an address taken;
#   the guard and the report of a smashed stack are the platform's own.
# - No frame above 512 bytes in an optimised build: the pause's command
#   starts its interpreter from the stack the program has left, and a 12 KiB
#   stack limit (ulimit -s 12) must leave it room; the largest frames the
#   optimiser makes (the read of a line, the pause) are below 400 bytes.
#   Unoptimised (-O0, the Debug and the no-build-type builds) every
#   temporary keeps a slot of its own and the same functions take two or
#   three times that: there the limit is 1 KiB.
set(QUORLAP_PRODUCT_OPTIONS
    $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>
    -fstack-protector-strong)
# The Linux program is position independent (platform/linux/CMakeLists.txt).
# On x86-64 the guard is a variable, as on arm64, not a word at %fs:0x28:
# the program then sets no fs base (gcc and clang both take the option).
if(QUORLAP_PLATFORM STREQUAL "linux")
    list(APPEND QUORLAP_PRODUCT_OPTIONS -fPIE)
    if(QUORLAP_PROCESSOR STREQUAL "x86_64")
        list(APPEND QUORLAP_PRODUCT_OPTIONS -mstack-protector-guard=global)
    endif()
endif()
# The optimisation a single-configuration build gets: the last -O flag of
# the flags it is given.
set(flags "${CMAKE_CXX_FLAGS}")
foreach(build_type IN ITEMS ${CMAKE_BUILD_TYPE})
    string(TOUPPER ${build_type} build_type)
    string(APPEND flags " ${CMAKE_CXX_FLAGS_${build_type}}")
endforeach()
string(REGEX MATCHALL "(^| )-O[^ ]*" levels "${flags}")
set(QUORLAP_OPTIMISED OFF)
if(levels)
    list(POP_BACK levels level)
    string(STRIP "${level}" level)
    if(NOT level STREQUAL "-O0")
        set(QUORLAP_OPTIMISED ON)
    endif()
endif()
if(QUORLAP_OPTIMISED)
    set(QUORLAP_FRAME_LIMIT 512)
else()
    set(QUORLAP_FRAME_LIMIT 1024)
endif()
if(NOT QUORLAP_SANITIZE)
    # The sanitizers' red zones make every frame larger than the code asks.
    list(APPEND QUORLAP_PRODUCT_OPTIONS -Wframe-larger-than=${QUORLAP_FRAME_LIMIT})
endif()

# On Windows the guard and its failure come from a library of the
# platform's (it links no libssp), and on x86-64 Linux the guard variable
# for the programs that keep the C library, which defines none there: what
# links the layers' code gets the library with it.
function(quorlap_product_target target)
    target_compile_options(${target} PRIVATE ${QUORLAP_PRODUCT_OPTIONS})
    foreach(guard IN ITEMS quorlap_win32_stack_protector quorlap_linux_guard_variable)
        if(TARGET ${guard} AND NOT target STREQUAL guard)
            target_link_libraries(${target} INTERFACE ${guard})
        endif()
    endforeach()
endfunction()

# The libraries of the layers' folders (not the tests', which keep the
# compiler's defaults for GoogleTest); programs are compiled so by
# quorlap_add_program.
function(quorlap_product_targets_under directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY)$")
            quorlap_product_target(${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        quorlap_product_targets_under(${subdirectory})
    endforeach()
endfunction()

# What the release programs cannot carry: a builder's flags that need a
# run-time the program does not link stop the configuration here, not at
# the link.
if(NOT QUORLAP_SANITIZE)
    string(APPEND flags " ${CMAKE_C_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
    if(flags MATCHES "(^| )(-fsanitize=[^ ]*|--coverage|-fprofile-arcs|-pg|-fprofile-generate[^ ]*)( |$)")
        message(FATAL_ERROR
            "${CMAKE_MATCH_2}: the program links no C library, and this flag needs the run-time "
            "that comes with one. Configure with -DQUORLAP_SANITIZE=ON for the sanitizers, "
            "or build without it.")
    endif()
endif()
