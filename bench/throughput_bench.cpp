// Scripted use: 100,000 and 1,000,000 masses piped through quellor, against an awk
// one-liner computing the same products from the same masses, in the same run. The script
// ends after the last mass, so quellor ends at the end of its input without the finish's
// pause. The reported time is quellor's; the counters give awk's time and the ratio.
// BM_InstructionsPerMass, BM_AllocationsPerMass and BM_WriteCallsPerMass count the
// instructions (callgrind), heap allocations (memcheck) and write(2) calls (strace) of
// both per mass, on a smaller script, when the tool is installed: each count grows
// linearly with the masses.
#include <benchmark/benchmark.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "process_runner.h"
#include "support/child_process.h"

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

ChildProcess startOn(const std::string& path, const std::string& inputFile, const std::vector<std::string>& arguments) {
  int input = open(inputFile.c_str(), O_RDONLY);
  ChildOptions options;
  options.input = ChildStream::from(input);
  std::vector<std::string> argv = arguments;
  argv.insert(argv.begin(), path);
  ChildProcess child(argv, options);
  close(input);
  return child;
}

bool endedWell(ChildProcess& child) { return child.wait() == 0 && child.endingSignal() == 0; }

// The size of what the program writes for the input, from a run whose output is kept and
// checked: 0 unless it ended with status 0 and printed lineEnd count times.
std::size_t checkedOutputSize(const std::string& path, const std::string& inputFile, const std::string& lineEnd,
                              int count, const std::vector<std::string>& arguments = {}) {
  ChildProcess child = startOn(path, inputFile, arguments);
  child.readToEnd(ChildProcess::kForever);
  if (!endedWell(child) || countOf(child.seen(), lineEnd) != static_cast<std::size_t>(count)) return 0;
  return child.seen().size();
}

// Runs the program on the input file, its output read from the pipe and thrown away as
// `cat >/dev/null` would (keeping 80 MB of it would make the reader, not the program, the
// slow end of the pipe); seconds until the output ended and the program exited, -1 unless
// it ended with status 0 having written the checked run's bytes.
double secondsToRun(const std::string& path, const std::string& inputFile, std::size_t expectedBytes,
                    const std::vector<std::string>& arguments = {}) {
  const auto began = std::chrono::steady_clock::now();
  ChildProcess child = startOn(path, inputFile, arguments);
  const std::size_t written = child.discardToEnd();
  const bool ended = endedWell(child);
  const double seconds = secondsSince(began);
  if (!ended || expectedBytes == 0 || written != expectedBytes) return -1;
  return seconds;
}

// awk reads the masses file itself, started directly (no shell), one energy a line.
std::vector<std::string> awkArguments(const Inputs& in) { return {AWK_PROGRAM, in.masses}; }

struct OutputSizes {
  std::size_t quellor = 0;
  std::size_t awk = 0;
};

// What each program writes for the inputs, from one kept and checked run of each, made
// once for every repetition of the benchmark.
const OutputSizes& checkedOutputSizes(const Inputs& in) {
  static std::map<int, OutputSizes> found;
  auto known = found.find(in.count);
  if (known != found.end()) return known->second;
  OutputSizes& sizes = found[in.count];
  sizes.quellor = checkedOutputSize(folder().quellor, in.script, " Joules\n", in.count);
  sizes.awk = checkedOutputSize("awk", "/dev/null", "\n", in.count, awkArguments(in));
  return sizes;
}

void BM_MassesPipedThroughQuellor(benchmark::State& state) {
  const Inputs& in = inputsFor(static_cast<int>(state.range(0)));
  if (in.count == 0) {
    state.SkipWithError("quellor is missing");
    return;
  }
  const OutputSizes& sizes = checkedOutputSizes(in);
  double quellorSeconds = timeAgainstBaseline(
      state, "quellor_ms", [&] { return secondsToRun(folder().quellor, in.script, sizes.quellor); }, "awk_ms",
      [&] { return secondsToRun("awk", "/dev/null", sizes.awk, awkArguments(in)); },
      "a program did not print one energy per mass");
  if (quellorSeconds > 0) state.counters["masses_per_s"] = in.count / quellorSeconds;
}

// A program run under a tool (valgrind, strace) that reports on stderr; the number that
// read(line) finds in the report, or -1 when the tool failed or reported none.
template <typename Read>
double reportedBy(const std::string& tool, const std::string& program, const std::string& inputFile,
                  const std::vector<std::string>& arguments, Read read) {
  std::string command = tool + " '" + program + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " <'" + inputFile + "' 2>&1 >/dev/null";
  int status = -1;
  const std::string report = brivel::testing::runCapture({"/bin/sh", "-c", command}, &status);
  if (status != 0) return -1;
  double found = -1;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    double value = read(line.c_str());
    if (value >= 0) found = value;
  }
  return found;
}

// callgrind's "Collected : n", the instructions run.
double instructionsIn(const char* line) {
  const char* at = std::strstr(line, "Collected : ");
  return at ? std::strtod(at + 12, nullptr) : -1;
}

// memcheck's "total heap usage: n allocs": every malloc, new and new[] of the run.
double allocationsIn(const char* line) {
  const char* at = std::strstr(line, "total heap usage: ");
  if (!at) return -1;
  std::string count;
  for (at += 18; *at && *at != ' '; ++at)
    if (*at != ',') count += *at;
  return std::strtod(count.c_str(), nullptr);
}

// strace -c's row of write: "% time  seconds  usecs/call  calls  [errors]  write".
double writeCallsIn(const char* line) {
  std::vector<std::string> fields;
  std::string field;
  for (const char* at = line;; ++at) {
    if (*at == ' ' || *at == '\n' || *at == '\0') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
      if (*at != ' ') break;
    } else {
      field += *at;
    }
  }
  if (fields.size() < 5 || fields.back() != "write") return -1;
  return std::strtod(fields[3].c_str(), nullptr);
}

const char* const CALLGRIND = "valgrind --tool=callgrind --callgrind-out-file=/dev/null";
const char* const MEMCHECK = "valgrind --tool=memcheck --leak-check=no";
const char* const STRACE_WRITES = "strace -c -e trace=write";

// A count per mass, of quellor and of awk: the difference between a run of twice the
// masses and a run of the masses, so that the start-up of either is not counted. False
// (and the benchmark skipped) when a run could not be counted.
template <typename Read>
bool countPerMass(benchmark::State& state, const char* tool, Read read, const char* quellorCounter,
                  const char* awkCounter) {
  const Inputs& once = inputsFor(INSTRUCTION_COUNT_MASSES);
  const Inputs& twice = inputsFor(2 * INSTRUCTION_COUNT_MASSES);
  auto quellor = [&](const Inputs& in) { return reportedBy(tool, folder().quellor, in.script, {}, read); };
  auto awk = [&](const Inputs& in) { return reportedBy(tool, "awk", "/dev/null", awkArguments(in), read); };
  double counts[4] = {-1, -1, -1, -1};
  for (auto _ : state) {
    counts[0] = quellor(once);
    counts[1] = quellor(twice);
    counts[2] = awk(once);
    counts[3] = awk(twice);
  }
  for (double count : counts) {
    if (count < 0) {
      state.SkipWithError("the tool did not count the runs");
      return false;
    }
  }
  state.counters[quellorCounter] = (counts[1] - counts[0]) / once.count;
  state.counters[awkCounter] = (counts[3] - counts[2]) / once.count;
  return true;
}

bool toolAndQuellorPresent(benchmark::State& state, const char* versionCommand) {
  if (inputsFor(INSTRUCTION_COUNT_MASSES).count > 0 && std::system(versionCommand) == 0) return true;
  state.SkipWithError("quellor or the counting tool is missing");
  return false;
}

// Instructions per mass of quellor and of awk, under callgrind.
void BM_InstructionsPerMass(benchmark::State& state) {
  if (!toolAndQuellorPresent(state, "valgrind --version >/dev/null 2>&1")) return;
  if (!countPerMass(state, CALLGRIND, instructionsIn, "quellor_per_mass", "awk_per_mass")) return;
  state.counters["ratio"] = state.counters["quellor_per_mass"] / state.counters["awk_per_mass"];
}

// Heap allocations per mass of quellor and of awk, under memcheck.
void BM_AllocationsPerMass(benchmark::State& state) {
  if (!toolAndQuellorPresent(state, "valgrind --version >/dev/null 2>&1")) return;
  countPerMass(state, MEMCHECK, allocationsIn, "quellor_per_mass", "awk_per_mass");
}

// write(2) calls per mass of quellor and of awk, under strace.
void BM_WriteCallsPerMass(benchmark::State& state) {
  if (!toolAndQuellorPresent(state, "strace -V >/dev/null 2>&1")) return;
  countPerMass(state, STRACE_WRITES, writeCallsIn, "quellor_per_mass", "awk_per_mass");
}

BENCHMARK(BM_MassesPipedThroughQuellor)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_InstructionsPerMass)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AllocationsPerMass)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteCallsPerMass)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
