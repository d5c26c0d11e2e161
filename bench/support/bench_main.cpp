// The one main of every benchmark program. The panels need a platform to draw on;
// the benchmarks never show a window, so an offscreen one serves unless one is set.
// A benchmark that reports an error (a goal missed, or one that could not run) fails
// the program, so a script or CI running it sees the miss in its exit status.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Passes everything to the reporter the command line asks for (--benchmark_format),
// noting whether any run reported an error.
class Error_Noting_Reporter : public benchmark::BenchmarkReporter {
public:
    explicit Error_Noting_Reporter(benchmark::BenchmarkReporter *shown) : shown_(shown) {}

    bool ReportContext(const Context &context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            failed_ = failed_ || run.error_occurred;
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }
    bool failed() const { return failed_; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Error_Noting_Reporter reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
