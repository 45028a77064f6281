// Stands in for a command interpreter. Writes one line to standard output:
// its own file name, its command line and the value of QUORLAP_MARK in its
// environment, separated by "|". It first waits a moment, so that a caller
// that did not wait for it would miss the line.
#include "platform/platform.h"
#include "platform/win32/testing.h"

#include <cstring>
#include <string>

namespace {

std::string variable(const char* block, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* entry = block; entry != nullptr && *entry != '\0';
         entry += std::strlen(entry) + 1) {
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=') {
            return entry + length + 1;
        }
    }
    return "(unset)";
}

} // namespace

int main() {
    using namespace quorlap::platform;
    win32::testing::sleep_milliseconds(200);
    classify_standard_handles();
    const char* block = environment_block().text;
    const std::string line = win32::testing::module_file_name() + "|" +
                             command_line().strings.text + "|" + variable(block, "QUORLAP_MARK") +
                             "\n";
    release_environment_block(block);
    write_bytes(standard_output, line.data(), line.size());
    return 3;
}
