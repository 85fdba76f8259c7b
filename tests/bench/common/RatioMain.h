// A main() for Google Benchmark executables that also prints ratios between pairs of benchmarks
// measured in the same run:  LAVIMO_BENCH_RATIOS({"BM_Engine", "BM_Baseline"}, ...)
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Passes the results on to the usual console report and keeps one time per benchmark name for the
// ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Aggregates such as means are left out, and with repetitions the last run wins. The adjusted
    // time is in the benchmark's own unit, so both sides of a pair must use the same Unit.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
    for (const auto& [measured, baseline] : pairs) {
      auto m = times_.find(measured), b = times_.find(baseline);
      // A pair is skipped when either side did not run, for instance because of a filter. Names
      // must match in full, arguments included, as in "BM_X/0".
      if (m == times_.end() || b == times_.end() || b->second <= 0) continue;
      std::printf("ratio %s / %s = %.3f\n", measured.c_str(), baseline.c_str(), m->second / b->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench

// Variadic because the preprocessor splits the braced pairs at their commas; __VA_ARGS__ puts them
// together again.
#define LAVIMO_BENCH_RATIOS(...) \
  int main(int argc, char** argv) { return bench::RunWithRatios(argc, argv, {__VA_ARGS__}); }
