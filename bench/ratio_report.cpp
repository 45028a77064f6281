/*
 * Runs the registered benchmarks through a reporter that passes the usual output on and also keeps
 * one CPU time per benchmark name, then prints a ratio for each requested pair. The flags are
 * parsed first because they choose the display reporter, and the times are looked up only after
 * the run has ended. Times are held in seconds, so benchmarks reported in different units can
 * still be compared.
 */
#include "bench/ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace quorlap::bench {
namespace {

// Forwards everything to the display reporter the flags chose and keeps the
// CPU time per iteration of every benchmark that ran.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    // The display reporter is borrowed, not owned, and must outlive this object.
    explicit CollectingReporter(benchmark::BenchmarkReporter* display) : display_(display) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // The function name leaves out suffixes such as the repetition count, so it equals the
            // "<set>/<function>" key used for the lookup.
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                // The median stands for the repetitions once there is one.
                if (run.aggregate_name == "median") times_[name] = seconds(run);
            } else if (run.repetitions <= 1) {
                // With five repetitions the five single runs are passed over and only their median
                // is kept; a run without repetitions is stored directly.
                times_[name] = seconds(run);
            }
        }
        display_->ReportRuns(runs);
    }

    void Finalize() override { display_->Finalize(); }

    const double* time_of(const std::string& name) const {
        auto found = times_.find(name);
        return found == times_.end() ? nullptr : &found->second;
    }

private:
    static double seconds(const Run& run) {
        // The multiplier is the number of units in a second: 50 ns becomes 50 / 1e9 = 5e-8 s.
        return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    benchmark::BenchmarkReporter* display_;
    std::map<std::string, double> times_;
};

void print_ratio(std::ostream& out, const Comparison& c, double subject, double baseline) {
    char line[256];
    // Above 1 the subject is faster: 60 ns against its 20 ns gives "3.00x faster". For 20 ns
    // against 40 ns the ratio is 0.5, shown inverted as "2.00x slower".
    const double ratio = baseline / subject;
    if (ratio >= 1.0) {
        std::snprintf(line, sizeof line, "%s: %s vs %s: %.2fx faster", c.set.c_str(),
                      c.subject.c_str(), c.baseline.c_str(), ratio);
    } else {
        std::snprintf(line, sizeof line, "%s: %s vs %s: %.2fx slower", c.set.c_str(),
                      c.subject.c_str(), c.baseline.c_str(), 1.0 / ratio);
    }
    out << line << '\n';
}

} // namespace

int run_with_ratios(int argc, char** argv, const std::vector<Comparison>& comparisons,
                    std::ostream& out) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    display->SetOutputStream(&out);
    CollectingReporter collector(display);
    benchmark::RunSpecifiedBenchmarks(&collector);

    out << "\nRatios of CPU time per call, baseline / subject:\n";
    for (const Comparison& c : comparisons) {
        const double* subject = collector.time_of(c.set + "/" + c.subject);
        const double* baseline = collector.time_of(c.set + "/" + c.baseline);
        // A benchmark left out by a filter or ended by an error has no time, and a subject time of
        // zero cannot be a divisor; such pairs get no line.
        if (subject == nullptr || baseline == nullptr || *subject <= 0) continue;
        print_ratio(out, c, *subject, *baseline);
    }
    out.flush();
    benchmark::Shutdown();
    return 0;
}

} // namespace quorlap::bench
