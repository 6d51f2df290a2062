// Scripted use: 100,000 and 1,000,000 masses piped through quellor, against an awk
// one-liner computing the same products from the same masses, in the same run. The script
// ends after the last mass, so quellor ends at the end of its input without the finish's
// pause. The reported time is quellor's; the counters give awk's time and the ratio.
// BM_InstructionsPerMass counts the instructions of both per mass under callgrind (when
// valgrind is installed), on a smaller script: the count grows linearly with the masses.
#include <benchmark/benchmark.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "process_runner.h"
#include "testing/child_process.h"

namespace {

using namespace brivel::bench;
using brivel::testing::ChildOptions;
using brivel::testing::ChildProcess;
using brivel::testing::ChildStream;

constexpr int INSTRUCTION_COUNT_MASSES = 10000;
const char* const AWK_PROGRAM = "{printf \"%e\\n\", $1*299792448*299792448}";

struct Inputs {
  std::string script;  // menu choice and mass for each mass, nothing after the last
  std::string masses;  // one mass a line, for awk
  int count = 0;
};

std::string massText(int i) { return std::to_string(i % 977 + 1) + "." + std::to_string(i % 1000); }

struct Folder {
  std::string path = makeScratchFolder();
  std::string quellor = quellorToMeasure();
  std::map<int, Inputs> made;
  ~Folder() { removeFolder(path); }
};

Folder& folder() {
  static Folder kept;
  return kept;
}

// The script and the masses for count masses, written once; empty paths when impossible.
const Inputs& inputsFor(int count) {
  Folder& f = folder();
  auto found = f.made.find(count);
  if (found != f.made.end()) return found->second;
  Inputs& in = f.made[count];
  if (f.path.empty() || !isExecutable(f.quellor)) return in;
  in.count = count;
  in.script = f.path + "/script" + std::to_string(count);
  in.masses = f.path + "/masses" + std::to_string(count);
  std::ofstream script(in.script), masses(in.masses);
  for (int i = 0; i < count; ++i) {
    script << "1\n" << massText(i) << "\n";
    masses << massText(i) << "\n";
  }
  return in;
}

std::size_t countOf(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// Runs the program on the input file; seconds until its output ended, -1 unless it ended
// with status 0 and printed lineEnd count times.
double secondsToRun(const std::string& path, const std::string& inputFile, const std::string& lineEnd,
                    int count, const std::vector<std::string>& arguments = {}) {
  const auto began = std::chrono::steady_clock::now();
  int input = open(inputFile.c_str(), O_RDONLY);
  ChildOptions options;
  options.input = ChildStream::from(input);
  std::vector<std::string> argv = arguments;
  argv.insert(argv.begin(), path);
  ChildProcess child(argv, options);
  close(input);
  // Everything the program writes, until it closes its output (read to its end, not
  // searched for a marker after every read, which would cost more than quellor itself).
  child.readToEnd(ChildProcess::kForever);
  bool ended = child.wait() == 0 && child.endingSignal() == 0;
  const double seconds = secondsSince(began);
  if (!ended || countOf(child.seen(), lineEnd) != static_cast<std::size_t>(count)) return -1;
  return seconds;
}

double secondsForQuellor(const Inputs& in) {
  return secondsToRun(folder().quellor, in.script, " Joules\n", in.count);
}

// awk reads the masses file itself, started directly (no shell), one energy a line.
double secondsForAwk(const Inputs& in) {
  return secondsToRun("awk", "/dev/null", "\n", in.count, {AWK_PROGRAM, in.masses});
}

void BM_MassesPipedThroughQuellor(benchmark::State& state) {
  const Inputs& in = inputsFor(static_cast<int>(state.range(0)));
  if (in.count == 0) {
    state.SkipWithError("quellor is missing");
    return;
  }
  double quellorSeconds = timeAgainstBaseline(
      state, "quellor_ms", [&] { return secondsForQuellor(in); }, "awk_ms", [&] { return secondsForAwk(in); },
      "a program did not print one energy per mass");
  if (quellorSeconds > 0) state.counters["masses_per_s"] = in.count / quellorSeconds;
}

// The instructions a program ran (callgrind's "Collected" count), or -1.
double instructionsOf(const std::string& program, const std::string& inputFile,
                      const std::vector<std::string>& arguments) {
  std::string command = "valgrind --tool=callgrind --callgrind-out-file=/dev/null '" + program + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " <'" + inputFile + "' 2>&1 >/dev/null";
  int status = -1;
  const std::string report = brivel::testing::runCapture({"/bin/sh", "-c", command}, &status);
  const std::size_t at = report.rfind("Collected : ");
  if (status != 0 || at == std::string::npos) return -1;
  return std::strtod(report.c_str() + at + 12, nullptr);
}

// Instructions per mass of quellor and of awk: the difference between a run of twice the
// masses and a run of the masses, so that the start-up of either is not counted.
void BM_InstructionsPerMass(benchmark::State& state) {
  const Inputs& once = inputsFor(INSTRUCTION_COUNT_MASSES);
  const Inputs& twice = inputsFor(2 * INSTRUCTION_COUNT_MASSES);
  if (once.count == 0 || std::system("valgrind --version >/dev/null 2>&1") != 0) {
    state.SkipWithError("quellor or valgrind is missing");
    return;
  }
  auto quellor = [&](const Inputs& in) { return instructionsOf(folder().quellor, in.script, {}); };
  auto awk = [&](const Inputs& in) { return instructionsOf("awk", "/dev/null", {AWK_PROGRAM, in.masses}); };
  double counts[4] = {-1, -1, -1, -1};
  for (auto _ : state) {
    counts[0] = quellor(once);
    counts[1] = quellor(twice);
    counts[2] = awk(once);
    counts[3] = awk(twice);
  }
  for (double count : counts) {
    if (count < 0) {
      state.SkipWithError("callgrind did not count the instructions");
      return;
    }
  }
  const double quellorPerMass = (counts[1] - counts[0]) / once.count;
  const double awkPerMass = (counts[3] - counts[2]) / once.count;
  state.counters["quellor_per_mass"] = quellorPerMass;
  state.counters["awk_per_mass"] = awkPerMass;
  state.counters["ratio"] = quellorPerMass / awkPerMass;
}

BENCHMARK(BM_MassesPipedThroughQuellor)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_InstructionsPerMass)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
