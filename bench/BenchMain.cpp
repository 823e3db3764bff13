// The benchmarks' main: runs them as the library's own main does, then fails the program when a
// benchmark failed (a steady frame that allocated, or any other error), naming each one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Passes every report on to the usual display and keeps the failed runs.
class FailureCollector : public benchmark::BenchmarkReporter {
public:
    explicit FailureCollector(benchmark::BenchmarkReporter* display) : display_(display) {}
    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.error_occurred) failures.push_back(r.benchmark_name() + ": " + r.error_message);
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }

    std::vector<std::string> failures;

private:
    benchmark::BenchmarkReporter* display_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FailureCollector collector(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    for (const std::string& f : collector.failures) std::fprintf(stderr, "FAILED %s\n", f.c_str());
    return collector.failures.empty() ? 0 : 1;
}
