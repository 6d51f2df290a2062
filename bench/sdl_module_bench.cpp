// What loading the SDL-backed module costs a process, and what it saves the programs that
// never beep or draw. Each iteration starts this same executable twice as a child: once
// exiting at once (a program on the library that never loads SDL), once loading the
// module first (as the first tone or graphics call does). The time is the loading child's
// start-to-exit; the counters give the plain child's time and the ratio, measured in the
// same run. A third benchmark times the first tone itself (module, SDL audio on its dummy
// driver, device open), a fourth a first tone whose device does not open against it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_support.h"
#include "frame/platform/sdl/sdl_module.h"
#include "frame/platform/sound.h"
#include "process_runner.h"
#include "support/child_process.h"

namespace {

using brivel::bench::executablePath;
using brivel::bench::secondsSince;
using brivel::bench::timeAgainstBaseline;

constexpr const char* kPlainChild = "--child-plain";
constexpr const char* kModuleChild = "--child-module";
constexpr const char* kToneChild = "--child-tone";
constexpr const char* kFailedToneChild = "--child-failed-tone";

// Seconds from spawning the child until it has exited; -1 when it failed.
double runChild(const char* mode) {
  static const std::string self = executablePath();
  brivel::testing::ChildOptions options;
  options.input = options.output = options.errors = brivel::testing::ChildStream::keep();
  auto began = std::chrono::steady_clock::now();
  brivel::testing::ChildProcess child({self, mode}, options);
  bool succeeded = child.wait() == 0 && child.endingSignal() == 0;
  const double seconds = secondsSince(began);
  return succeeded ? seconds : -1;
}

void BM_ProcessStartWithModuleLoaded(benchmark::State& state) {
  timeAgainstBaseline(
      state, "with_module_ms", [] { return runChild(kModuleChild); },
      "without_module_ms", [] { return runChild(kPlainChild); },
      "a child process failed (is libbrivel_sdl.so built?)");
}

void BM_ProcessStartWithFirstTone(benchmark::State& state) {
  timeAgainstBaseline(
      state, "first_tone_ms", [] { return runChild(kToneChild); },
      "without_module_ms", [] { return runChild(kPlainChild); }, "a child process failed");
}

// A sound device that does not open (ALSA asked for a device that does not exist, as on
// a machine without a sound card) against one that opens at once (the dummy driver).
void BM_ProcessStartWithFailedTone(benchmark::State& state) {
  timeAgainstBaseline(
      state, "failed_tone_ms", [] { return runChild(kFailedToneChild); },
      "first_tone_ms", [] { return runChild(kToneChild); }, "a child process failed");
}

BENCHMARK(BM_ProcessStartWithModuleLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_ProcessStartWithFirstTone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ProcessStartWithFailedTone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int playOneTone() {
  brivel::soundStartTone(1000);
  brivel::soundStopTone();
  brivel::soundShutdown();
  return brivel::sdlModuleLoaded() ? 0 : 1;
}

// The children: each does its part and exits at once, without the library's end.
int runAsChild(const char* mode) {
  if (std::strcmp(mode, kModuleChild) == 0) return brivel::sdlModule() != nullptr ? 0 : 1;
  if (std::strcmp(mode, kToneChild) == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return playOneTone();
  }
  if (std::strcmp(mode, kFailedToneChild) == 0) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "brivel-no-such-device", 1);
    return playOneTone();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--child-", 8) == 0) std::_Exit(runAsChild(argv[1]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
