// Start-up of quellor to its first prompt, against a minimal C++ program that prints one
// line, both started the same way in the same run. The reported time is quellor's; the
// counters give the minimal program's time and the ratio between the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench_support.h"
#include "process_runner.h"
#include "testing/child_process.h"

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

void measure(benchmark::State& state, ChildProcess (*start)(const std::string&)) {
  const Programs& p = programs();
  if (p.quellor.empty() || p.oneLine.empty()) {
    state.SkipWithError("quellor or the C++ compiler for the minimal program is missing");
    return;
  }
  timeAgainstBaseline(
      state, "quellor_ms", [&] { return secondsUntil(start, p.quellor, FIRST_PROMPT); },
      "one_line_ms", [&] { return secondsUntil(start, p.oneLine, ONE_LINE_MARKER); },
      "a program did not show its text");
}

// Standard input and output on pipes: the stream device.
void BM_StartupToFirstPromptOnPipes(benchmark::State& state) { measure(state, startOnPipes); }

// A pseudo-terminal whose emulator (this benchmark) answers the cursor position request
// at once: the terminal device, raw mode and all.
void BM_StartupToFirstPromptOnTerminal(benchmark::State& state) { measure(state, startOnTerminal); }

BENCHMARK(BM_StartupToFirstPromptOnPipes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstPromptOnTerminal)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  removeFolder(programs().folder);
  return 0;
}
