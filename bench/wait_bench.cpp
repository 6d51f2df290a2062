// What a wait costs while nothing happens, and how exactly the timed waits keep time.
//
// The waits run on the stream device over a pipe that stays open and silent, so each one
// blocks in the platform as it would at a quiet terminal. Each benchmark reports, in its
// counters, the CPU time the process used and the wall time; the baseline is the obvious
// alternative measured in the same run: a busy poll of the key test until the same deadline.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include <brivel/devices/key_wait.h>
#include "frame/platform/console_device.h"
#include "frame/platform/console_internals.h"
#include "frame/platform/stream/stream_device.h"

namespace {

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A console whose keyboard is a pipe nobody writes to (until a benchmark does).
struct QuietConsole {
  int keys[2] = {-1, -1};
  QuietConsole() {
    if (pipe(keys) != 0) std::abort();
    int output = open("/dev/null", O_WRONLY);
    // The console takes std::cout over; the benchmark's report must still reach stdout.
    std::streambuf* report = std::cout.rdbuf();
    brivel::installConsoleDevice(std::make_unique<brivel::StreamDevice>(keys[0], output));
    std::cout.rdbuf(report);
  }
};

QuietConsole& console() {
  static QuietConsole quiet;
  return quiet;
}

// CPU milliseconds per second of the busy poll, measured first in the same run.
double busyPollCpuMsPerSecond = 0;

// Runs body once per iteration; reports the share of one core it used, its wall time, how
// far that is from the expected time (when given), and how many times less CPU it used
// than the busy poll.
template <typename Body>
void measure(benchmark::State& state, Body body, double expectedMs = 0) {
  console();
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    double cpu0 = cpuSeconds();
    double wall0 = wallSeconds();
    body();
    cpu += cpuSeconds() - cpu0;
    wall += wallSeconds() - wall0;
  }
  state.counters["cpu_share_%"] = 100.0 * cpu / wall;
  state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(state.iterations());
  state.counters["wall_ms"] = 1000.0 * wall / static_cast<double>(state.iterations());
  if (expectedMs > 0) state.counters["off_by_ms"] = state.counters["wall_ms"] - expectedMs;
  double cpuMsPerSecond = 1000.0 * cpu / wall;
  if (busyPollCpuMsPerSecond > 0 && cpuMsPerSecond > 0)
    state.counters["busy_poll_cpu_ratio"] = busyPollCpuMsPerSecond / cpuMsPerSecond;
}

// The baseline: the poll loop with nothing in between its polls.
void busyPollFor(std::int64_t ms) {
  std::int64_t deadline = brivel::consoleNowMs() + ms;
  while (brivel::consoleNowMs() < deadline) benchmark::DoNotOptimize(brivel::consoleKeyWaiting());
}

void BM_BusyPoll_1s(benchmark::State& state) {
  measure(state, [] { busyPollFor(1000); }, 1000);
  busyPollCpuMsPerSecond = state.counters["cpu_ms"] / (state.counters["wall_ms"] / 1000.0);
}

void BM_WaitKeyFor_1s(benchmark::State& state) {
  measure(state, [] { benchmark::DoNotOptimize(brivel::waitKeyFor(0, 1000)); }, 1000);
}

void BM_DelayOrQuit_1s(benchmark::State& state) {
  measure(state, [] { benchmark::DoNotOptimize(brivel::delayOrQuit(0, 1000)); }, 1000);
}

void BM_WaitKeyFor_AnyEvent_1s(benchmark::State& state) {
  measure(state, [] { benchmark::DoNotOptimize(brivel::waitKeyFor(-1, 1000)); }, 1000);
}

// A blocking wait for a key that comes after 5 s, typed by another thread.
void BM_WaitKey_KeyAfter5s(benchmark::State& state) {
  int writer = console().keys[1];
  measure(state, [writer] {
    std::thread typist([writer] {
      std::this_thread::sleep_for(std::chrono::seconds(5));
      if (write(writer, "k", 1) != 1) std::abort();
    });
    benchmark::DoNotOptimize(brivel::waitKey(0));
    typist.join();
  }, 5000);
}

}  // namespace

BENCHMARK(BM_BusyPoll_1s)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaitKeyFor_1s)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DelayOrQuit_1s)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaitKeyFor_AnyEvent_1s)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WaitKey_KeyAfter5s)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
