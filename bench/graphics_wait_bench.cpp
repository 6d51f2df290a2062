// CPU used by a program that waits for a key in graphics mode, with its window open on a
// private Xvfb server: examples/graphics_demo, left alone at its key wait. The reported
// time is the wall time watched; the counters give the CPU the program used in it and its
// share of the wall time, against a program that only sleeps for the same time (the floor
// of any waiting), measured in the same run. Target: well under 1% of the wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "process_runner.h"
#include "support/child_process.h"
#include "support/xvfb_server.h"

namespace {

using namespace brivel::bench;
using brivel::testing::ChildProcess;

constexpr std::chrono::milliseconds kWatched{2000};
constexpr std::chrono::milliseconds kSettle{1500};

// Seconds the process has run on a CPU so far (from the scheduler's own account).
double cpuSeconds(pid_t pid) {
  std::ifstream stats("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long onCpuNs = 0;
  stats >> onCpuNs;
  return static_cast<double>(onCpuNs) / 1e9;
}

// CPU seconds a started program uses over the watched time, after it settled; startup
// gets what it used before (proof that it ran: start, window, first drawing).
double cpuWhileWaiting(pid_t pid, double& startup) {
  std::this_thread::sleep_for(kSettle);
  double before = cpuSeconds(pid);
  startup += before;
  std::this_thread::sleep_for(kWatched);
  return cpuSeconds(pid) - before;
}

void BM_GraphicsKeyWaitCpu(benchmark::State& state) {
  const std::string demo = besideExecutable("../examples/graphics_demo");
  if (!isExecutable(demo)) return state.SkipWithError("examples/graphics_demo is not built");
  brivel::testing::XvfbServer server;
  if (!server.start()) return state.SkipWithError("Xvfb is not available");
  double waitingTotal = 0, sleepingTotal = 0, startupTotal = 0;
  for (auto _ : state) {
    // Both are killed as they go, at the end of the iteration.
    ChildProcess waiting({demo});
    ChildProcess sleeping({"sleep", "10"});
    waitingTotal += cpuWhileWaiting(waiting.pid(), startupTotal);
    sleepingTotal += cpuSeconds(sleeping.pid());  // its whole life, settling included
    state.SetIterationTime(std::chrono::duration<double>(kWatched).count());
  }
  double runs = static_cast<double>(state.iterations());
  double wall = std::chrono::duration<double>(kWatched).count();
  state.counters["cpu_ms"] = waitingTotal / runs * 1e3;
  state.counters["cpu_percent_of_wall"] = waitingTotal / runs / wall * 100.0;
  state.counters["sleep_cpu_ms"] = sleepingTotal / runs * 1e3;
  state.counters["startup_cpu_ms"] = startupTotal / runs * 1e3;
}

BENCHMARK(BM_GraphicsKeyWaitCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
