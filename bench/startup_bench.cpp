// Start-up of quellor to its first prompt, against a minimal C++ program that prints one
// line, both started the same way in the same run. The reported time is quellor's; the
// counters give the minimal program's time and the ratio between the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_support.h"
#include "process_runner.h"
#include "support/child_process.h"

namespace {

using namespace brivel::bench;
using brivel::testing::ChildOptions;
using brivel::testing::ChildProcess;

const char* const ONE_LINE_SOURCE =
    "#include <iostream>\n"
    "int main() { std::cout << \"one line from a minimal C++ program\" << std::endl; }\n";
const char* const ONE_LINE_MARKER = "one line from a minimal C++ program";
const char* const FIRST_PROMPT = "3. Quit  ";

struct Programs {
  std::string folder;
  std::string quellor;
  std::string oneLine;
};

const Programs& programs() {
  static const Programs built = [] {
    Programs p;
    p.folder = makeScratchFolder();
    p.quellor = quellorToMeasure();
    if (!isExecutable(p.quellor)) p.quellor.clear();
    if (!p.folder.empty()) p.oneLine = compileProgram(p.folder, "one_line", ONE_LINE_SOURCE);
    return p;
  }();
  return built;
}

// Seconds from the start of the program until the marker is on its output; -1 if never.
double secondsUntil(ChildProcess (*start)(const std::string&), const std::string& path,
                    const std::string& marker) {
  const auto began = std::chrono::steady_clock::now();
  ChildProcess child = start(path);
  bool shown = child.started() && child.readUntilContains(marker, std::chrono::seconds(10));
  const double seconds = secondsSince(began);
  child.finish();
  return shown ? seconds : -1;
}

// Standard output on a pipe, standard error to /dev/null.
ChildProcess startOnPipes(const std::string& path) { return ChildProcess({path}); }

// An 80 x 25 pseudo-terminal as its controlling terminal.
ChildProcess startOnTerminal(const std::string& path) {
  ChildOptions options;
  options.onTerminal = true;
  return ChildProcess({path}, options);
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Each round starts the minimal program and then quellor, so that both see the same
// moment's load. A start-up takes about a millisecond and one that the scheduler delays
// takes several: the medians of the rounds, not their means, give the counters and the
// ratio.
void measure(benchmark::State& state, ChildProcess (*start)(const std::string&)) {
  const Programs& p = programs();
  if (p.quellor.empty() || p.oneLine.empty()) {
    state.SkipWithError("quellor or the C++ compiler for the minimal program is missing");
    return;
  }
  std::vector<double> quellorSeconds;
  std::vector<double> oneLineSeconds;
  for (auto _ : state) {
    double oneLine = secondsUntil(start, p.oneLine, ONE_LINE_MARKER);
    double quellor = secondsUntil(start, p.quellor, FIRST_PROMPT);
    if (oneLine < 0 || quellor < 0) {
      state.SkipWithError("a program did not show its text");
      return;
    }
    state.SetIterationTime(quellor);
    quellorSeconds.push_back(quellor);
    oneLineSeconds.push_back(oneLine);
  }
  const double quellorMedian = median(quellorSeconds);
  const double oneLineMedian = median(oneLineSeconds);
  state.counters["quellor_ms"] = quellorMedian * 1e3;
  state.counters["one_line_ms"] = oneLineMedian * 1e3;
  state.counters["ratio"] = quellorMedian / oneLineMedian;
}

// Standard input and output on pipes: the stream device.
void BM_StartupToFirstPromptOnPipes(benchmark::State& state) { measure(state, startOnPipes); }

// A pseudo-terminal whose emulator (this benchmark) answers the cursor position request
// at once: the terminal device, raw mode and all.
void BM_StartupToFirstPromptOnTerminal(benchmark::State& state) { measure(state, startOnTerminal); }

BENCHMARK(BM_StartupToFirstPromptOnPipes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(BM_StartupToFirstPromptOnTerminal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  removeFolder(programs().folder);
  return 0;
}
