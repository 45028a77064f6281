// A whole write statement, through the real platform layer onto /dev/null,
// against the bare system writes of the same bytes.
#include "bench/ratio_report.h"
#include "bench/statement_harness.h"
#include "console/write_statement.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <ostream>
#include <unistd.h>

namespace {

namespace console = quorlap::console;

// " Base area=      78.539820 cm2" without its carriage-control blank,
// after the CR LF owed to the record before it.
constexpr char record_bytes[] = "\r\nBase area=      78.539820 cm2";
constexpr std::size_t record_size = sizeof record_bytes - 1;
static_assert(record_size == 2 + 29);

void statement(benchmark::State& state) {
    float area = 78.53982f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(area);
        console::write_begin(console::default_output_unit);
        console::write_character("Base area=", 10);
        console::write_single(area);
        console::write_character(" cm2", 4);
        console::write_end();
    }
}

// The floor: the whole line in one system write.
void one_write(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(::write(1, record_bytes, record_size));
    }
}

// The same two system writes the statement makes (line end, then text), so
// the ratio against it is the run-time's own work.
void two_writes(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(::write(1, record_bytes, 2));
        benchmark::DoNotOptimize(::write(1, record_bytes + 2, record_size - 2));
    }
}

// The statement writes to descriptor 1, which is /dev/null here; the
// reports go to where standard output was.
bool redirect_output_to_null(int& report_fd) {
    report_fd = ::dup(1);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (report_fd < 0 || null_fd < 0 || ::dup2(null_fd, 1) < 0) return false;
    ::close(null_fd);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int report_fd = -1;
    if (!redirect_output_to_null(report_fd)) {
        std::perror("write_statement_bench: /dev/null");
        return 1;
    }
    if (!quorlap::bench::start_runtime()) return 1;

    benchmark::RegisterBenchmark("base_area/write_statement", statement);
    benchmark::RegisterBenchmark("base_area/one_write", one_write);
    benchmark::RegisterBenchmark("base_area/two_writes", two_writes);

    quorlap::bench::DescriptorBuffer buffer(report_fd);
    std::ostream out(&buffer);
    return quorlap::bench::run_with_ratios(argc, argv,
                                           {{"base_area", "write_statement", "one_write"},
                                            {"base_area", "write_statement", "two_writes"}},
                                           out);
}
