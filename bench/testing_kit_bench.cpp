// quellor's typical event (menu 1, the mass 12x4 pointed at, Right Right 4 giving 124 kg and
// 1.114456e+19 Joules, then Quit and the pause key) tested two ways in the same run: on the
// test kit's scripted console session, and as the same dialogue typed into the real binary
// on a pseudo-terminal, each step waiting for the prompt as a tester in a terminal would.
// The reported time is the session's; the counters give the terminal's time and how many
// times faster the session is.
#include <benchmark/benchmark.h>
#include <brivel/testing.h>

#include <chrono>
#include <string>
#include <vector>

#include "quellor.h"
#include "bench_support.h"
#include "process_runner.h"
#include "support/child_process.h"

namespace {

using namespace brivel::bench;
using brivel::testing::ChildOptions;
using brivel::testing::ChildProcess;
using brivel::testing::Key;
using brivel::testing::Session;

const char* const ENERGY_ROW = "1.114456e+19 Joules";
// Sessions per measurement: one takes microseconds, too short to time alone.
constexpr int SESSIONS_PER_SAMPLE = 100;

// One session of the event; false when the screen or the exit code is not as it should be.
bool runTheEventOnTheKit() {
  Session session;
  session.type("1\n12x4\n").press(Key::Right).press(Key::Right).type("4\n");
  session.type("3\n").type(" ");
  int exitCode = session.runToExit([] { brivel::runQuellor(); });
  return exitCode == 0 && session.row(8) == ENERGY_ROW &&
         session.row(5) == "          └──[Invalid character]";
}

double secondsOnTheKit() {
  const auto began = std::chrono::steady_clock::now();
  for (int i = 0; i < SESSIONS_PER_SAMPLE; ++i)
    if (!runTheEventOnTheKit()) return -1;
  return secondsSince(began) / SESSIONS_PER_SAMPLE;
}

// One step of the dialogue: wait until marker has been shown since the last step, then type.
struct Step {
  const char* marker;
  const char* keys;
};

// The terminal's side: the prompt is waited for before each answer, since keys typed before
// the program asks are dropped at its start and its finish, as on the PC.
const std::vector<Step> DIALOGUE = {
    {"3. Quit  ", "1\r"},
    {"Mass =  ", "12x4\r"},
    {"[Invalid character]", ""},
    {"Mass =  ", "\x1b[C\x1b[C" "4\r"},
    {ENERGY_ROW, ""},
    {"3. Quit  ", "3\r"},
    {"Press any key...", " "},
};

double secondsOnATerminal(const std::string& quellor) {
  const auto began = std::chrono::steady_clock::now();
  ChildOptions options;
  options.onTerminal = true;
  ChildProcess child({quellor}, options);
  if (!child.started()) return -1;
  // Each marker is looked for after the one before, since some show twice.
  std::size_t from = 0;
  for (const Step& step : DIALOGUE) {
    const std::string marker = step.marker;
    auto shown = [&](const std::string& seen) { return seen.find(marker, from) != std::string::npos; };
    if (!child.readUntil(shown, std::chrono::seconds(10))) return -1;
    from = child.seen().find(marker, from) + marker.size();
    if (!child.send(step.keys)) return -1;
  }
  // The pause key ends the program: wait for its exit before the master side is closed.
  bool exited = child.wait() == 0 && child.endingSignal() == 0;
  const double seconds = secondsSince(began);
  return exited ? seconds : -1;
}

void BM_QuellorEventOnTheKitAgainstATerminal(benchmark::State& state) {
  const std::string quellor = besideExecutable("../app/quellor");
  if (!isExecutable(quellor)) {
    state.SkipWithError("quellor is not built beside the benchmarks");
    return;
  }
  double seconds = timeAgainstBaseline(
      state, "kit_ms", secondsOnTheKit, "terminal_ms", [&] { return secondsOnATerminal(quellor); },
      "the event did not give its screen or its exit status");
  if (seconds > 0) state.counters["times_faster"] = 1.0 / state.counters["ratio"];
}

BENCHMARK(BM_QuellorEventOnTheKitAgainstATerminal)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
