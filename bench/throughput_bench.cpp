// Scripted use: 100,000 masses piped through quellor, against an awk one-liner computing
// the same products from the same masses, in the same run. The reported time is
// quellor's; the counters give awk's time and the ratio between the two.
#include <benchmark/benchmark.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "process_runner.h"

namespace {

using namespace brivel::bench;

constexpr int MASS_COUNT = 100000;

struct Inputs {
  std::string folder;
  std::string quellor;
  std::string script;  // menu choice and mass for each mass, then Quit and the pause key
  std::string masses;  // one mass a line, for awk
  std::string awkScript;
};

std::string massText(int i) { return std::to_string(i % 977 + 1) + "." + std::to_string(i % 1000); }

const Inputs& inputs() {
  static const Inputs made = [] {
    Inputs in;
    in.folder = makeScratchFolder();
    in.quellor = besideExecutable("../app/quellor");
    if (in.folder.empty() || !isExecutable(in.quellor)) return Inputs{};
    in.script = in.folder + "/script";
    in.masses = in.folder + "/masses";
    in.awkScript = in.folder + "/energy.awk";
    std::ofstream script(in.script), masses(in.masses);
    for (int i = 0; i < MASS_COUNT; ++i) {
      script << "1\n" << massText(i) << "\n";
      masses << massText(i) << "\n";
    }
    script << "3\n\n";
    std::ofstream(in.awkScript) << "{ printf \"%.7g Joules\\n\", $1 * 299792448 * 299792448 }\n";
    return in;
  }();
  return made;
}

std::size_t countOf(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

// Runs the program on the input file; seconds until its output ended, -1 unless it printed
// one energy per mass.
double secondsToRun(const std::string& path, const std::string& inputFile,
                    const std::vector<std::string>& arguments = {}) {
  const auto began = std::chrono::steady_clock::now();
  int input = open(inputFile.c_str(), O_RDONLY);
  Child child = spawnOnPipes(path, input, arguments);
  close(input);
  std::string output;
  readUntil(child, "\x01never\x01", output, std::chrono::seconds(120));
  int status = finish(child);
  const double seconds = secondsSince(began);
  if (status != 0 || countOf(output, " Joules\n") != MASS_COUNT) return -1;
  return seconds;
}

// awk reads the masses file itself, started directly (no shell), one energy a line.
double secondsForAwk(const Inputs& in) {
  return secondsToRun("awk", "/dev/null", {"-f", in.awkScript, in.masses});
}

void BM_MassesPipedThroughQuellor(benchmark::State& state) {
  const Inputs& in = inputs();
  if (in.folder.empty()) {
    state.SkipWithError("quellor is missing");
    return;
  }
  double quellorSeconds = timeAgainstBaseline(
      state, "quellor_ms", [&] { return secondsToRun(in.quellor, in.script); },
      "awk_ms", [&] { return secondsForAwk(in); }, "a program did not print one energy per mass");
  if (quellorSeconds > 0) state.counters["masses_per_s"] = MASS_COUNT / quellorSeconds;
}

BENCHMARK(BM_MassesPipedThroughQuellor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  removeFolder(inputs().folder);
  return 0;
}
