// A whole read statement of one value from a pipe, through the real
// platform layer, against the bare system read of the same line. Each
// iteration first writes the line into the pipe, subject and baseline alike.
#include "bench/ratio_report.h"
#include "bench/statement_harness.h"
#include "console/read_statement.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <ostream>
#include <unistd.h>

namespace {

namespace console = quorlap::console;

// The radius as a redirected answer; one line is one read of the pipe.
constexpr char line[] = "78.53982\r\n";
constexpr std::size_t line_size = sizeof line - 1;

int pipe_input = -1;

void feed() {
    benchmark::DoNotOptimize(::write(pipe_input, line, line_size));
}

void statement(benchmark::State& state) {
    float radius = 0;
    for (auto _ : state) {
        feed();
        console::read_begin(console::default_input_unit);
        console::read_single(&radius);
        console::read_end();
        benchmark::DoNotOptimize(radius);
    }
    if (radius != 78.53982f) state.SkipWithError("the statement read another value");
}

// The one system read the statement makes.
void one_read(benchmark::State& state) {
    char record[132];
    for (auto _ : state) {
        feed();
        benchmark::DoNotOptimize(::read(0, record, sizeof record));
        benchmark::ClobberMemory();
    }
}

// Standard input from a pipe this program writes; standard output to
// /dev/null, the reports to where standard output was.
bool redirect_standard_handles(int& report_fd) {
    int ends[2];
    report_fd = ::dup(1);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (report_fd < 0 || null_fd < 0 || ::pipe(ends) != 0) return false;
    if (::dup2(ends[0], 0) < 0 || ::dup2(null_fd, 1) < 0) return false;
    ::close(ends[0]);
    ::close(null_fd);
    pipe_input = ends[1];
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int report_fd = -1;
    if (!redirect_standard_handles(report_fd)) {
        std::perror("read_statement_bench: pipe");
        return 1;
    }
    if (!quorlap::bench::start_runtime()) return 1;

    benchmark::RegisterBenchmark("radius/read_statement", statement);
    benchmark::RegisterBenchmark("radius/one_read", one_read);

    quorlap::bench::DescriptorBuffer buffer(report_fd);
    std::ostream out(&buffer);
    return quorlap::bench::run_with_ratios(argc, argv, {{"radius", "read_statement", "one_read"}},
                                           out);
}
