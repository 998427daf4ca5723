/*
 * Runs the registered benchmarks with the usual console output while keeping their CPU times by
 * name, then prints first over second for each requested pair.
 */
#include "support/RatioReporter.h"

#include <cstdio>
#include <map>

namespace {

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Skips aggregates such as means, and runs without iterations. A repetition under the same
      // name replaces the earlier time.
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        // This is time per iteration in the benchmark's own unit, so both benchmarks of a pair
        // must use the same unit.
        cpuTimes_[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& CpuTimes() const { return cpuTimes_; }

 private:
  std::map<std::string, double> cpuTimes_;
};

}  // namespace

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& times = reporter.CpuTimes();
  for (const auto& [ours, baseline] : pairs) {
    const auto a = times.find(ours);
    const auto b = times.find(baseline);
    // A pair with a benchmark that was filtered out prints nothing.
    if (a != times.end() && b != times.end() && b->second > 0) {
      std::printf("ratio %s / %s = %.3f\n", ours.c_str(), baseline.c_str(), a->second / b->second);
    }
  }
  return 0;
}
