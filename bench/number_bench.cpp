// The number conversions against the standard alternatives, on the same inputs in the
// same run: validateReal and stringToDouble against strtod, validateInteger against
// strtol, doubleToString against snprintf("%.16g") and std::to_chars with 16 digits, and
// stringToDouble's reading with the software extended format (ExtendedFloat, what CPUs
// without the x87 run) against the same reading on the x87; formatLongDouble, the exact
// digits the calculator prints its energies with, against its former big-integer form (the
// tests' reference) and against snprintf("%.7Lg"), on the energies of typical masses.
// The inputs are a mix of what a user types and what a program prints: short and long
// numbers, signs, points and exponents. After the run a table gives each ratio
// (ours / standard); 1.0 or less means no slower. On a busy machine take the medians of
// interleaved repetitions, so that a change of load hits both sides alike:
//   number_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "quellor.h"
#include "bench_support.h"
#include <brivel/input/number_validation.h>
#include <brivel/text/long_double_output.h>
#include <brivel/text/number_format.h>
#include <brivel/text/number_parse.h>
#include "tests/text/long_double_output_reference.h"
#include "text/number_parse_detail.h"

namespace {

using brivel::String;

const std::vector<std::string> kRealTexts = {
    "12",          "-17",        "3.14159",        "0.5",           "1e3",
    "124",         "9.81",       "299792458",      "6.02214076e23", "1.602176634e-19",
    "2.5e-2",      "-0.000123",  "123456.789",     "100",           "0.1",
    "-2.75",       "1.5E+3",     "6.674e-11",      "42",            "0.3",
    "3.141592653589793",         "2.718281828459045235",            "1234567890123456789",
    "0.0000000000000000000001",  "-9.999999999999999e+300",         "7",
};

const std::vector<std::string> kIntegerTexts = {
    "42", "-17", "0", "7", "1000", "65535", "-32768", "2147483647", "123456", "3", "-1", "90210",
};

const std::vector<double> kDoubles = {
    3.14159,  1.0 / 3,  12345.678,      0.001234,      6.02214076e23, 1.114456e+19,
    -2.75,    100,      1e-7,           299792458,     0.1,           2.0 / 7 * 1000,
    1.5,      -0.5,     9.81,           1e15,          1e16,          123.456,
    0.999,    42,       1.602176634e-19, 7.5e-3,       -1234.5678,    0.25,
};

// Masses as people type them, from a gram of dust to a star; their energies are what
// formatLongDouble writes in the calculator.
const std::vector<float> kMasses = {
    1,      2.5f,   0.001f, 70,     1e-6f,  1000,    12.345f, 0.5f,   1e-12f, 3,       1e20f,  0.25f,
    80.5f,  1e-3f,  6,      100,    0.0025f, 42,     1e10f,   7.77f,  1e-20f, 5e-9f,   250,    1e30f,
};

std::vector<long double> energies() {
  std::vector<long double> all;
  for (float mass : kMasses) all.push_back(brivel::restEnergy(mass));
  return all;
}

std::vector<String> asStrings(const std::vector<std::string>& texts) {
  std::vector<String> all;
  all.reserve(texts.size());
  for (const std::string& t : texts) all.emplace_back(t.c_str());
  return all;
}

// Each iteration hands every text of the mix to use; the texts are made once, outside the
// timed loop.
template <typename Use>
void forEachText(benchmark::State& state, const std::vector<std::string>& mix, Use use) {
  const std::vector<String> texts = asStrings(mix);
  for (auto _ : state) {
    for (const String& t : texts) use(t);
  }
}

// A validation's value and code, kept from being optimised away.
template <typename Value, typename Validate>
void validateEach(benchmark::State& state, const std::vector<std::string>& mix, Validate validate) {
  forEachText(state, mix, [&](const String& t) {
    Value value;
    std::int16_t code;
    validate(t, value, code);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(code);
  });
}

void validateRealMix(benchmark::State& state) {
  validateEach<double>(state, kRealTexts, [](const String& t, double& value, std::int16_t& code) {
    brivel::validateReal(t, value, code);
  });
}

void stringToDoubleMix(benchmark::State& state) {
  forEachText(state, kRealTexts, [](const String& t) { benchmark::DoNotOptimize(brivel::stringToDouble(t)); });
}

void softwareStringToDoubleMix(benchmark::State& state) {
  forEachText(state, kRealTexts,
              [](const String& t) { benchmark::DoNotOptimize(brivel::stringToDoubleInSoftware(t)); });
}

void strtodMix(benchmark::State& state) {
  forEachText(state, kRealTexts,
              [](const String& t) { benchmark::DoNotOptimize(std::strtod(t.chars(), nullptr)); });
}

void validateIntegerMix(benchmark::State& state) {
  validateEach<std::int32_t>(state, kIntegerTexts, [](const String& t, std::int32_t& value, std::int16_t& code) {
    brivel::validateInteger(t, value, code);
  });
}

void strtolMix(benchmark::State& state) {
  forEachText(state, kIntegerTexts,
              [](const String& t) { benchmark::DoNotOptimize(std::strtol(t.chars(), nullptr, 10)); });
}

void doubleToStringMix(benchmark::State& state) {
  for (auto _ : state) {
    for (double x : kDoubles) {
      String text = brivel::doubleToString(x);
      benchmark::DoNotOptimize(text.text);
    }
  }
}

void snprintfMix(benchmark::State& state) {
  for (auto _ : state) {
    for (double x : kDoubles) {
      char text[32];
      std::snprintf(text, sizeof text, "%.16g", x);
      benchmark::DoNotOptimize(text);
    }
  }
}

void toCharsMix(benchmark::State& state) {
  for (auto _ : state) {
    for (double x : kDoubles) {
      char text[32];
      const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 16);
      benchmark::DoNotOptimize(end.ptr);
      benchmark::DoNotOptimize(text);
    }
  }
}

void formatLongDoubleMix(benchmark::State& state) {
  const std::vector<long double> values = energies();
  for (auto _ : state) {
    for (long double x : values) {
      std::string text = brivel::formatLongDouble(x);
      benchmark::DoNotOptimize(text.data());
    }
  }
}

void bigIntegerFormMix(benchmark::State& state) {
  const std::vector<long double> values = energies();
  for (auto _ : state) {
    for (long double x : values) {
      std::string text = brivel::reference::formatLongDouble(x, 6);
      benchmark::DoNotOptimize(text.data());
    }
  }
}

void snprintfLongDoubleMix(benchmark::State& state) {
  const std::vector<long double> values = energies();
  for (auto _ : state) {
    for (long double x : values) {
      char text[48];
      std::snprintf(text, sizeof text, "%.7Lg", x);
      benchmark::DoNotOptimize(text);
    }
  }
}

// Each of ours beside the standard alternative it is measured against.
struct Pairing {
  const char* ours;
  const char* standard;
};

const Pairing kPairings[] = {
    {"validateReal", "strtod"},
    {"stringToDouble", "strtod"},
    {"stringToDouble sw", "stringToDouble"},
    {"validateInteger", "strtol"},
    {"doubleToString", "snprintf %.16g"},
    {"doubleToString", "to_chars 16 digits"},
    {"formatLongDouble", "big-integer form"},
    {"formatLongDouble", "snprintf %.7Lg"},
};

// The table of ratios from the same run.
void printRatios(const brivel::bench::KeepingReporter& reporter) {
  std::printf("\n%-18s %-20s %12s %12s %8s\n", "ours", "standard", "ours ns", "std ns", "ratio");
  for (const Pairing& p : kPairings) {
    const auto* ours = reporter.result(p.ours);
    const auto* standard = reporter.result(p.standard);
    if (!ours || !standard) continue;
    std::printf("%-18s %-20s %12.1f %12.1f %8.2f\n", p.ours, p.standard, ours->cpuTime, standard->cpuTime,
                ours->cpuTime / standard->cpuTime);
  }
  std::printf("(times are per mix: %zu real texts, %zu integer texts, %zu doubles, %zu energies)\n",
              kRealTexts.size(), kIntegerTexts.size(), kDoubles.size(), kMasses.size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("validateReal", validateRealMix);
  benchmark::RegisterBenchmark("stringToDouble", stringToDoubleMix);
  benchmark::RegisterBenchmark("stringToDouble sw", softwareStringToDoubleMix);
  benchmark::RegisterBenchmark("strtod", strtodMix);
  benchmark::RegisterBenchmark("validateInteger", validateIntegerMix);
  benchmark::RegisterBenchmark("strtol", strtolMix);
  benchmark::RegisterBenchmark("doubleToString", doubleToStringMix);
  benchmark::RegisterBenchmark("snprintf %.16g", snprintfMix);
  benchmark::RegisterBenchmark("to_chars 16 digits", toCharsMix);
  benchmark::RegisterBenchmark("formatLongDouble", formatLongDoubleMix);
  benchmark::RegisterBenchmark("big-integer form", bigIntegerFormMix);
  benchmark::RegisterBenchmark("snprintf %.7Lg", snprintfLongDoubleMix);
  return brivel::bench::runAndPrintTable(argc, argv, printRatios);
}
