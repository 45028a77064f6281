/*
 * Runs all the read statements of a test in one session on the fake platform, so that input left
 * by one statement is there for the next, then gathers the elements' bits, the output, the error
 * heading and the fake's remaining state into one ReadRun.
 */
#include "tests/read/read_session.h"

#include "console/read_statement.h"
#include "tests/support/report_heading.h"
#include "tests/support/runtime_session.h"

#include <bit>

namespace quorlap::read_test {

std::uint32_t bits_of(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

ReadRun run_reads(const std::vector<std::string>& chunks, const std::vector<int>& elements,
                  Console console) {
    std::size_t total = 0;
    for (int count : elements) total += static_cast<std::size_t>(count);
    // An element that no statement stores to keeps this pattern. It is a finite float, not a NaN,
    // so copying it as a value keeps its bits.
    std::vector<float> values(total, std::bit_cast<float>(untouched));

    auto outcome = fake::run_session(
        [&](fake::FakePlatform& fake) {
            fake.kinds[0] = console.input;
            fake.kinds[1] = console.output;
            fake.read_fails = console.read_fails;
            fake.reads_ahead = console.reads_ahead;
            fake.input.assign(chunks.begin(), chunks.end());
        },
        [&] {
            // Counts on across statements: with elements {2, 1} the second statement fills
            // values[2].
            std::size_t next = 0;
            for (int count : elements) {
                console::read_begin(console::default_input_unit);
                for (int i = 0; i < count; ++i) console::read_single(&values[next++]);
                console::read_end();
            }
        });

    ReadRun run;
    run.status = outcome.status;
    run.output = outcome.output;
    run.reads = fake::fake().reads;
    for (const std::string& chunk : fake::fake().input) run.unread += chunk;
    for (float value : values) run.bits.push_back(bits_of(value));
    if (auto heading = fake::report_heading(outcome.error)) {
        run.heading = heading->line;
        run.error = heading->number;
    }
    return run;
}

} // namespace quorlap::read_test
