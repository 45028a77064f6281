// For each line of standard input: one read statement with one
// single-precision element (bits 0xDEADBEEF before), reading that line alone
// from redirected input. Writes the element's bits afterwards as 8 uppercase
// hex digits, or "F" and the error number when the statement failed.
#include "console/read_statement.h"
#include "tests/support/report_heading.h"
#include "tests/support/runtime_session.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace quorlap;

void probe(const std::string& line) {
    float element = std::bit_cast<float>(std::uint32_t{0xDEADBEEF});
    auto outcome = fake::run_session(
        [&](fake::FakePlatform& fake) {
            fake.kinds[0] = platform::HandleKind::disk_file;
            fake.kinds[1] = platform::HandleKind::disk_file;
            fake.input = {line + "\r\n"};
        },
        [&] {
            console::read_begin(console::default_input_unit);
            console::read_single(&element);
            console::read_end();
        });
    if (auto heading = fake::report_heading(outcome.error)) {
        std::printf("%c%d\n", heading->letter, heading->number);
    } else if (outcome.status != 0) {
        std::printf("F?\n");
    } else {
        std::printf("%08X\n", static_cast<unsigned>(std::bit_cast<std::uint32_t>(element)));
    }
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        probe(line);
    }
    return 0;
}
