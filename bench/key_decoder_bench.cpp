// Decoding terminal input into PC keys, against the obvious alternative measured in the
// same run: queueing the same bytes undecoded (what a reader of raw bytes would do).
// The input is a typical mix: typed text, arrows with and without modifiers, function
// keys, UTF-8, and a stream of SGR mouse motion reports. The counter "ratio" is the
// decoder's time per byte over the plain queue's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "frame/platform/terminal/key_decoder.h"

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

}  // namespace

BENCHMARK(BM_PlainByteQueue);
BENCHMARK(BM_KeyDecoder);
BENCHMARK(BM_KeyDecoderRatio);
BENCHMARK_MAIN();
