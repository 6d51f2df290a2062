// The output decoder (UTF-8 runs and code page 437 bytes, with the cells of each character)
// over 64 KiB of ASCII, of UTF-8 text and of code page 437 box drawing, against the C
// library's mbrtowc and wcwidth over the same bytes in a UTF-8 locale, in the same run. The
// counter "ratio" is the decoder's time over the C library's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cwchar>
#include <string>

#include "bench_support.h"
#include "frame/platform/output_text_decoder.h"

namespace {

using brivel::OutputTextDecoder;
using brivel::OutputTextSink;

// Adds up what it is given, so that nothing is optimised away.
class CountingSink : public OutputTextSink {
 public:
  void cp437(const char*, std::size_t size) override { cells += size; }
  void character(char32_t, std::string_view, int characterCells) override {
    cells += static_cast<std::size_t>(characterCells > 0 ? characterCells : 0);
  }
  std::size_t cells = 0;
};

std::string textOf(const std::string& line) {
  std::string text;
  while (text.size() < 64 * 1024) text += line;
  return text;
}

const std::string& sample(int kind) {
  static const std::string samples[] = {
      textOf("Mass =  12.5 kg, energy 1.1234567e+18 joules\n"),
      textOf("Zo\xC3\xAB 20\xC2\xB0" "C \xE2\x82\xAC" "5 \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90 "
             "\xE6\x97\xA5\xE6\x9C\xAC\n"),
      textOf("\xDA\xC4\xC4\xC4\xC4\xBF \xB3 box \xB3 \xC0\xC4\xC4\xC4\xC4\xD9\n")};
  return samples[kind];
}

double decodeSeconds(const std::string& text, std::size_t& cells) {
  auto start = std::chrono::steady_clock::now();
  OutputTextDecoder decoder;
  CountingSink sink;
  decoder.feed(text.data(), text.size(), sink);
  decoder.settle(sink);
  cells = sink.cells;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a program would write with the C library alone: each character read with mbrtowc
// and measured with wcwidth; a byte that is no UTF-8 counts as one cell.
double cLibrarySeconds(const std::string& text, std::size_t& cells) {
  auto start = std::chrono::steady_clock::now();
  std::mbstate_t state{};
  cells = 0;
  for (std::size_t at = 0; at < text.size();) {
    wchar_t wide = 0;
    std::size_t used = std::mbrtowc(&wide, text.data() + at, text.size() - at, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2) || used == 0) {
      state = std::mbstate_t{};
      ++cells;
      ++at;
      continue;
    }
    int width = wcwidth(wide);
    cells += static_cast<std::size_t>(width > 0 ? width : 0);
    at += used;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DecodeOutput(benchmark::State& state) {
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) {
    state.SkipWithError("no C.UTF-8 locale");
    return;
  }
  const std::string& text = sample(static_cast<int>(state.range(0)));
  auto timed = [&text](double (*decode)(const std::string&, std::size_t&)) {
    std::size_t cells = 0;
    const double seconds = decode(text, cells);
    benchmark::DoNotOptimize(cells);
    return seconds;
  };
  brivel::bench::timeAgainstBaseline(
      state, "decoder_ms", [&] { return timed(decodeSeconds); }, "c_library_ms",
      [&] { return timed(cLibrarySeconds); }, "a decoding failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  std::setlocale(LC_CTYPE, "C");
}
// A fixed count of runs: the decoder's time on ASCII is a thousandth of the C library's,
// and a count chosen from the decoder's time alone would run the library for minutes.
BENCHMARK(BM_DecodeOutput)->ArgName("ascii_utf8_cp437")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
