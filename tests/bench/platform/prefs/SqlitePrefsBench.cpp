// What a save costs: one transaction for 50 changed keys against a save of one key (the baseline, mostly the
// sync to disk) and against saving each of the 50 on its own, as a write flushed at once does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/SqlitePrefs.h"

namespace {

namespace fs = std::filesystem;

// Times integer saves through SqlitePrefs in three patterns, each with its own database file in a
// temporary folder. The folder path is shared through this function's static: main must set it
// before the benchmarks run, because they open their files under it, and removes the folder after
// they finish. RatioReporter keeps the times from which main prints two ratios.
fs::path& Folder() {
  static fs::path folder;
  return folder;
}

std::vector<std::string> Keys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("mk_benchKey" + std::to_string(i));
  return keys;
}

// The library may call a benchmark several times while settling its iteration count, so a later
// call can open a file that already holds these keys, with round starting again at 1.
void SaveChangedKeys(benchmark::State& state, const char* file, int keyCount, bool saveEach) {
  platform::SqlitePrefs prefs(Folder() / file);
  const std::vector<std::string> keys = Keys(keyCount);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (const std::string& key : keys) {
      prefs.SetInt(key, round);
      // With saveEach an iteration covers one save per key, 50 for the third benchmark; otherwise
      // the changes wait for the single save below.
      if (saveEach) prefs.Save();
    }
    if (!saveEach) benchmark::DoNotOptimize(prefs.Save());
  }
}

void BM_SaveOneChangedKey(benchmark::State& state) { SaveChangedKeys(state, "one.db", 1, false); }
void BM_Save50ChangedKeys(benchmark::State& state) { SaveChangedKeys(state, "fifty.db", 50, false); }
void BM_Save50KeysEachOnItsOwn(benchmark::State& state) { SaveChangedKeys(state, "each.db", 50, true); }

BENCHMARK(BM_SaveOneChangedKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save50ChangedKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save50KeysEachOnItsOwn)->Unit(benchmark::kMicrosecond);

// Keeps the time per iteration of every run, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Aggregate rows carry a suffix in their name, so they do not replace the plain run's entry.
      seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
  }
  // Returns 0 for a benchmark that did not run, which main takes as no result.
  double Micros(const char* name) const {
    auto found = seconds_.find(name);
    return found == seconds_.end() ? 0.0 : found->second * 1e6;
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string;
  // afterwards it holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  Folder() = pattern;

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double one = reporter.Micros("BM_SaveOneChangedKey");
  const double fifty = reporter.Micros("BM_Save50ChangedKeys");
  const double each = reporter.Micros("BM_Save50KeysEachOnItsOwn");
  // A filtered run leaves some times at 0, and the ratios need all three. With 400, 600 and 20,000
  // us they print as 1.50 and 33.3.
  if (one > 0 && fifty > 0 && each > 0) {
    std::printf("Save of 50 changed keys: %.0f us = %.2f x the save of one key (%.0f us)\n", fifty, fifty / one, one);
    std::printf("Saving each of the 50 on its own: %.0f us = %.1f x the single save of all 50\n", each, each / fifty);
  }
  std::error_code ec;
  // The error_code overload reports a failed removal without throwing, so clean-up does not change
  // the exit status.
  fs::remove_all(Folder(), ec);
  return 0;
}
