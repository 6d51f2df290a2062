// What several benchmarks share: timing a measured program against its baseline in the
// same run, and a console reporter that keeps every benchmark's result for a table of
// ratios printed after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace brivel::bench {

inline double secondsSince(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// Each iteration runs baseline() and then measured(), each giving its seconds or a negative
// number when it failed. The iteration time is the measured side's (for UseManualTime);
// the counters give both sides' mean in milliseconds and the ratio measured / baseline.
// Returns the measured side's mean seconds, or -1 when a run failed (the benchmark is then
// skipped with failure as its error).
template <typename Measured, typename Baseline>
double timeAgainstBaseline(benchmark::State& state, const char* measuredCounter, Measured measured,
                           const char* baselineCounter, Baseline baseline, const char* failure) {
  double measuredTotal = 0;
  double baselineTotal = 0;
  for (auto _ : state) {
    double baselineSeconds = baseline();
    double measuredSeconds = measured();
    if (baselineSeconds < 0 || measuredSeconds < 0) {
      state.SkipWithError(failure);
      return -1;
    }
    state.SetIterationTime(measuredSeconds);
    measuredTotal += measuredSeconds;
    baselineTotal += baselineSeconds;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters[measuredCounter] = measuredTotal / runs * 1e3;
  state.counters[baselineCounter] = baselineTotal / runs * 1e3;
  state.counters["ratio"] = measuredTotal / baselineTotal;
  return measuredTotal / runs;
}

// The console report as usual, keeping each benchmark's CPU time per iteration and its
// counters under the name it was registered with. With --benchmark_repetitions the median
// of the repetitions counts.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  struct Result {
    double cpuTime = 0;
    std::map<std::string, double> counters;

    double counter(const std::string& name) const {
      const auto found = counters.find(name);
      return found == counters.end() ? 0.0 : found->second;
    }
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      bool plain = run.run_type == Run::RT_Iteration && medians_.count(name) == 0;
      if (!median && !plain) continue;
      if (median) medians_[name] = true;
      Result& kept = results_[name];
      kept.cpuTime = run.GetAdjustedCPUTime();
      for (const auto& counter : run.counters) kept.counters[counter.first] = counter.second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The result of the benchmark registered under name, or null when it did not run.
  const Result* result(const std::string& name) const {
    const auto found = results_.find(name);
    return found == results_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Result> results_;
  std::map<std::string, bool> medians_;
};

// The main of a benchmark with a table: runs the registered benchmarks with a keeping
// reporter, then prints the table from what it kept.
template <typename PrintTable>
int runAndPrintTable(int argc, char** argv, PrintTable printTable) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printTable(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace brivel::bench
