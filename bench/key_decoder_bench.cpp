// Decoding terminal input into PC keys, against the obvious alternative measured in the
// same run: queueing the same bytes undecoded (what a reader of raw bytes would do).
// The input is a typical mix: typed text, arrows with and without modifiers, function
// keys, UTF-8, and a stream of SGR mouse motion reports. The counter "ratio" is the
// decoder's time per byte over the plain queue's.
//
// How soon a lone Esc becomes the key 27 on a terminal device over a pseudo-terminal,
// timed from the byte's typing to getKey's return, against a sleep of the Esc timeout
// itself in the same run: "ratio" is the Esc's time over the timeout's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>

#include "frame/platform/terminal/key_decoder.h"
#include "frame/platform/terminal/terminal_device.h"
#include "support/pseudo_terminal.h"

namespace {

std::string typicalInput() {
  const std::string pieces[] = {"Mass =  12.5e3\r", "\x1b[D", "\x1b[C", "\x1b[1;5D", "\x1bOP",
                                "\x1b[15~", "\xc3\xa9", "\x7f", "\x1b[<35;40;12M",
                                "\x1b[<0;41;12M", "\x1b[<0;41;12m"};
  std::string input;
  for (int i = 0; input.size() < (1 << 20); ++i) input += pieces[i % (sizeof pieces / sizeof pieces[0])];
  return input;
}

const std::string& input() {
  static const std::string bytes = typicalInput();
  return bytes;
}

void BM_PlainByteQueue(benchmark::State& state) {
  const std::string& bytes = input();
  for (auto _ : state) {
    std::deque<unsigned char> queue;
    for (std::size_t at = 0; at < bytes.size(); at += 64) {
      std::size_t end = std::min(bytes.size(), at + 64);
      for (std::size_t i = at; i < end; ++i) queue.push_back(static_cast<unsigned char>(bytes[i]));
      while (!queue.empty()) {
        benchmark::DoNotOptimize(queue.front());
        queue.pop_front();
      }
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_KeyDecoder(benchmark::State& state) {
  const std::string& bytes = input();
  for (auto _ : state) {
    brivel::KeyDecoder decoder;
    std::int64_t now = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 64) {
      std::size_t size = std::min<std::size_t>(64, bytes.size() - at);
      decoder.feed(bytes.data() + at, size, ++now);
      for (int key = decoder.takeKey(); key >= 0; key = decoder.takeKey()) benchmark::DoNotOptimize(key);
      while (auto report = decoder.takeMouseReport()) benchmark::DoNotOptimize(report->column);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Both measured here, so that the ratio compares the same machine at the same moment.
void BM_KeyDecoderRatio(benchmark::State& state) {
  const std::string& bytes = input();
  double plainSeconds = 0, decoderSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::deque<unsigned char> queue;
    for (char c : bytes) queue.push_back(static_cast<unsigned char>(c));
    while (!queue.empty()) {
      benchmark::DoNotOptimize(queue.front());
      queue.pop_front();
    }
    auto t1 = std::chrono::steady_clock::now();
    brivel::KeyDecoder decoder;
    decoder.feed(bytes, 1);
    for (int key = decoder.takeKey(); key >= 0; key = decoder.takeKey()) benchmark::DoNotOptimize(key);
    while (auto report = decoder.takeMouseReport()) benchmark::DoNotOptimize(report->column);
    auto t2 = std::chrono::steady_clock::now();
    plainSeconds += std::chrono::duration<double>(t1 - t0).count();
    decoderSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = plainSeconds > 0 ? decoderSeconds / plainSeconds : 0;
  state.counters["decoder_MB_per_s"] =
      decoderSeconds > 0 ? static_cast<double>(state.iterations() * bytes.size()) / decoderSeconds / 1e6 : 0;
}

// A terminal device on a pseudo-terminal of its own, started with the position answer
// taken in, so that only the typed bytes reach its decoder.
std::unique_ptr<brivel::TerminalDevice> deviceOn(brivel::testing::Pty& pty) {
  if (!pty.openSlave()) return nullptr;
  std::thread terminal([&] {
    pty.readUntil("\x1b[6n");
    pty.type("\x1b[1;1R");
  });
  auto device = std::make_unique<brivel::TerminalDevice>(pty.slave(), pty.slave());
  device->flush();
  terminal.join();
  for (int waits = 0; device->outstandingReports() > 0 && waits < 100; ++waits) device->waitForInput(50, -1);
  return device->ready() && device->outstandingReports() == 0 ? std::move(device) : nullptr;
}

void BM_LoneEscLatency(benchmark::State& state) {
  brivel::testing::Pty pty;
  std::unique_ptr<brivel::TerminalDevice> device = deviceOn(pty);
  if (!device) return state.SkipWithError("no terminal device on a pseudo-terminal");
  using Clock = std::chrono::steady_clock;
  double escSeconds = 0, timeoutSeconds = 0;
  bool allEsc = true;
  for (auto _ : state) {
    const Clock::time_point typed = Clock::now();
    pty.type("\x1b");
    allEsc = device->getKey() == 27 && allEsc;
    const Clock::time_point keyed = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(brivel::KeyDecoder::kEscapeTimeoutMs));
    escSeconds += std::chrono::duration<double>(keyed - typed).count();
    timeoutSeconds += std::chrono::duration<double>(Clock::now() - keyed).count();
  }
  if (!allEsc) state.SkipWithError("a lone Esc did not become 27");
  const double runs = static_cast<double>(state.iterations());
  state.counters["esc_ms"] = escSeconds / runs * 1e3;
  state.counters["timeout_sleep_ms"] = timeoutSeconds / runs * 1e3;
  state.counters["ratio"] = timeoutSeconds > 0 ? escSeconds / timeoutSeconds : 0;
}

}  // namespace

BENCHMARK(BM_PlainByteQueue);
BENCHMARK(BM_KeyDecoder);
BENCHMARK(BM_KeyDecoderRatio);
BENCHMARK(BM_LoneEscLatency)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
