# The processor the program is built for, decided here alone; every other
# file asks these instead of matching CMAKE_SYSTEM_PROCESSOR itself.
#   QUORLAP_PROCESSOR         the processor: i386, x86_64, arm64 or riscv64
#   QUORLAP_PROCESSOR_FOLDER  its code's folder under platform/, which every
#                             operating system on it uses (both x86 widths
#                             share platform/x86)
#   QUORLAP_DEBIAN_ARCHITECTURE  the Debian name of its architecture
# A new processor is one more branch here. An unknown one stops configure.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(QUORLAP_PROCESSOR x86_64)
    set(QUORLAP_PROCESSOR_FOLDER x86)
    set(QUORLAP_DEBIAN_ARCHITECTURE amd64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
    set(QUORLAP_PROCESSOR i386)
    set(QUORLAP_PROCESSOR_FOLDER x86)
    set(QUORLAP_DEBIAN_ARCHITECTURE i386)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    set(QUORLAP_PROCESSOR arm64)
    set(QUORLAP_PROCESSOR_FOLDER arm64)
    set(QUORLAP_DEBIAN_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "riscv64")
    set(QUORLAP_PROCESSOR riscv64)
    set(QUORLAP_PROCESSOR_FOLDER riscv64)
    set(QUORLAP_DEBIAN_ARCHITECTURE riscv64)
else()
    message(FATAL_ERROR "no processor code for the processor '${CMAKE_SYSTEM_PROCESSOR}': "
                        "cmake/processor.cmake names i386, x86_64, arm64 and riscv64")
endif()
