// Rendering a typical interface label with and without the result cache; prints how much the cache saves.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/text/TextSystem.h"

namespace {

using engine::text::TextSettings;
using engine::text::TextSystem;

// Times TextSystem::Render on one label per script, first with a cache bound of zero and then with
// a system that has already rendered the label. The benchmark argument picks the label and also
// ends the run's name, such as "Cached/1". RatioReporter stores seconds per iteration under that
// name, and main rebuilds the names after the run to pair the two times.
struct Label {
  const char* name;
  const char* text;
  const char* language;
};
// The order sets the benchmark arguments. A fourth label needs both DenseRange calls to end at 3
// and main's loop to run to 4.
const Label kLabels[] = {
    {"latin", "Music and sound", "en"},
    {"arabic", "الموسيقى والصوت", "ar"},
    {"japanese", "音楽とサウンド", "ja"},
};

TextSettings SettingsFor(const Label& label) {
  TextSettings settings;
  settings.size = 34;
  settings.language = label.language;
  settings.color = {40, 60, 140, 255};
  return settings;
}

void Uncached(benchmark::State& state) {
  const Label& label = kLabels[state.range(0)];
  TextSystem system(TextSystem::DefaultFontFolder(), 0);  // a zero bound keeps nothing
  const TextSettings settings = SettingsFor(label);
  for (auto _ : state) benchmark::DoNotOptimize(system.Render(label.text, settings));
  state.SetLabel(label.name);
}

void Cached(benchmark::State& state) {
  const Label& label = kLabels[state.range(0)];
  TextSystem system;
  const TextSettings settings = SettingsFor(label);
  // Fills the cache before timing, so the loop measures repeated requests for the same text and
  // settings.
  system.Render(label.text, settings);
  for (auto _ : state) benchmark::DoNotOptimize(system.Render(label.text, settings));
  state.SetLabel(label.name);
}

BENCHMARK(Uncached)->DenseRange(0, 2);
BENCHMARK(Cached)->DenseRange(0, 2);

// Keeps each run's time per iteration so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // Aggregate rows such as a mean are left out, and a run without iterations would divide by
      // zero. If a name repeats, the last run stays.
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        times[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int i = 0; i < 3; ++i) {
    char uncachedName[32], cachedName[32];
    std::snprintf(uncachedName, sizeof uncachedName, "Uncached/%d", i);
    std::snprintf(cachedName, sizeof cachedName, "Cached/%d", i);
    const auto uncached = reporter.times.find(uncachedName), cached = reporter.times.find(cachedName);
    // A command-line filter can leave out either half of a pair; that label then prints no line.
    if (uncached == reporter.times.end() || cached == reporter.times.end() || cached->second <= 0) continue;
    // Times are in seconds: 0.0005 uncached and 0.000002 cached print as 500.0 us, 2.000 us and
    // 250 times.
    std::printf("%-8s uncached %9.1f us, cached %7.3f us: the cache is %.0f times faster\n", kLabels[i].name,
                uncached->second * 1e6, cached->second * 1e6, uncached->second / cached->second);
  }
  benchmark::Shutdown();
  return 0;
}
