// String against std::string doing the same work in the same run: construction, copies,
// assignment, joins (short and cut at 256), spans, the utilities, comparisons and the
// standard-library forms (indexing, range-for, +=, conversions, order, hash, sort). Each
// task runs for each type; after the run a table gives the time ratio String/std::string
// (medians of repeated runs) and the heap blocks each operation made (counted by a
// replaced operator new).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/counting_allocator.h"
#include <brivel/text/string.h>
#include <brivel/text/string_utils.h>

namespace {

using brivel::String;

// The fixtures have chosen sizes: kShort is 11 characters, which common standard libraries keep
// inside the std::string object, while 56, 100 and 200 characters need a heap block there.
// kSentence is 56 characters long, and several tasks below use positions in it, so changing its
// text changes what they measure.
const char* const kShort = "hello world";
const std::string kText100(100, 'm');
const std::string kText200(200, 'l');
const std::string kSentence = "The quick brown fox jumps over the lazy dog, twice over.";

// Runs body in the timing loop and records the heap blocks it made per iteration.
template <typename Body>
void measure(benchmark::State& state, Body body) {
  // The count starts here, after the calling task has built its operands, so that setup stays out
  // of the figure just as it stays out of the timed loop. The counter is per thread, so body has
  // to do its work on the calling thread to be counted.
  const long before = brivel::testing::allocationsOnThisThread();
  for (auto _ : state) body();
  // kAvgIterations divides the total by the number of iterations: 2000 blocks over 1000 iterations
  // show as 2. The key is read back by name in printRatios, so both places must agree.
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(brivel::testing::allocationsOnThisThread() - before),
                         benchmark::Counter::kAvgIterations);
}

// The standard side of both ways to take 8 characters out of the sentence.
void standardSubstringOf8(benchmark::State& st) {
  const std::string s(kSentence);
  measure(st, [&] {
    // substr takes a start and a count, whereas the String calls take a first and a last index,
    // both included. Start 4 with count 8 and the span 4 to 11 therefore name the same text,
    // "quick br".
    std::string piece = s.substr(4, 8);
    benchmark::DoNotOptimize(piece.data());
  });
}

// One row of the comparison. The name is the row's label and also the stem of the two registered
// benchmark names, so it has to be unique. The sides are plain function pointers, which is why the
// outer lambdas in the table capture nothing and read the namespace constants instead.
struct Task {
  const char* name;
  void (*brivel)(benchmark::State&);
  void (*standard)(benchmark::State&);
};

// In each row the String side comes first and the std::string side second, and the two must do
// equal work or the ratio means nothing. What stands before the measure call is untimed setup; the
// lambda passed to measure is one operation.
const Task kTasks[] = {
    {"construct short",
     [](benchmark::State& st) {
       measure(st, [] {
         String s(kShort);
         // Handing the text to DoNotOptimize makes the compiler treat it as used. Without this the
         // string is never read, and the construction could be removed from the loop.
         benchmark::DoNotOptimize(s.text);
       });
     },
     [](benchmark::State& st) {
       measure(st, [] {
         std::string s(kShort);
         benchmark::DoNotOptimize(s.data());
       });
     }},
    {"construct 100",
     [](benchmark::State& st) {
       measure(st, [] {
         String s(kText100.c_str());
         benchmark::DoNotOptimize(s.text);
       });
     },
     [](benchmark::State& st) {
       measure(st, [] {
         // Built from c_str() and not from the std::string itself, so that this side also has to
         // find the length by scanning for the terminator, as a constructor given a bare character
         // pointer must.
         std::string s(kText100.c_str());
         benchmark::DoNotOptimize(s.data());
       });
     }},
    {"copy 100",
     [](benchmark::State& st) {
       const String source(kText100.c_str());
       measure(st, [&] {
         String s(source);
         benchmark::DoNotOptimize(s.text);
       });
     },
     [](benchmark::State& st) {
       const std::string source(kText100);
       measure(st, [&] {
         std::string s(source);
         benchmark::DoNotOptimize(s.data());
       });
     }},
    {"assign text that fits",
     [](benchmark::State& st) {
       // Starting from 100 characters makes both texts assigned below, of 56 and 11 characters,
       // shorter than what the string already held. The string lives across iterations, so this
       // measures reuse of an existing object, not construction.
       String s(kText100.c_str());
       measure(st, [&] {
         // One operation is two assignments, so the time shown is for the pair. Alternating two
         // texts also means that no assignment writes what is already there.
         s = kSentence.c_str();
         s = kShort;
         benchmark::DoNotOptimize(s.text);
       });
     },
     [](benchmark::State& st) {
       std::string s(kText100);
       measure(st, [&] {
         s = kSentence.c_str();
         s = kShort;
         benchmark::DoNotOptimize(s.data());
       });
     }},
    {"assign String that fits",
     [](benchmark::State& st) {
       String s(kText100.c_str());
       const String other(kSentence.c_str());
       measure(st, [&] {
         s = other;
         benchmark::DoNotOptimize(s.text);
       });
     },
     [](benchmark::State& st) {
       std::string s(kText100);
       const std::string other(kSentence);
       measure(st, [&] {
         s = other;
         benchmark::DoNotOptimize(s.data());
       });
     }},
    {"join short",
     [](benchmark::State& st) {
       const String left("Mass = ");
       measure(st, [&] {
         String joined = left + "12.5 kg";
         benchmark::DoNotOptimize(joined.text);
       });
     },
     [](benchmark::State& st) {
       const std::string left("Mass = ");
       measure(st, [&] {
         std::string joined = left + "12.5 kg";
         benchmark::DoNotOptimize(joined.data());
       });
     }},
    {"join 200+100 cut to 256",
     [](benchmark::State& st) {
       const String left(kText200.c_str());
       measure(st, [&] {
         String joined = left + kText100.c_str();
         benchmark::DoNotOptimize(joined.text);
       });
     },
     [](benchmark::State& st) {
       const std::string left(kText200);
       measure(st, [&] {
         std::string joined(left);
         // std::string has no limit of its own, so the cut is made by hand: with 200 characters
         // present, 256 - 200 = 56 of the 100 are appended. The subtraction is unsigned, so left
         // must not be longer than 256.
         joined.append(kText100, 0, 256 - joined.size());
         benchmark::DoNotOptimize(joined.data());
       });
     }},
    {"join chain of 4",
     [](benchmark::State& st) {
       const String a("E = "), unit(" Joules");
       measure(st, [&] {
         // The joins run from left to right, three of them for four pieces, each working on the
         // result of the one before. The final text has 4 + 12 + 7 + 1 = 24 characters.
         String joined = a + "1.114456e+19" + unit + "!";
         benchmark::DoNotOptimize(joined.text);
       });
     },
     [](benchmark::State& st) {
       const std::string a("E = "), unit(" Joules");
       measure(st, [&] {
         std::string joined = a + "1.114456e+19" + unit + "!";
         benchmark::DoNotOptimize(joined.data());
       });
     }},
    {"span 8 into a String",
     [](benchmark::State& st) {
       const String s(kSentence.c_str());
       measure(st, [&] {
         String piece(s.spanChars(4, 11));
         benchmark::DoNotOptimize(piece.text);
       });
     },
     standardSubstringOf8},
    {"substring 8",
     [](benchmark::State& st) {
       const String s(kSentence.c_str());
       measure(st, [&] {
         String piece = brivel::substring(s, 4, 11);
         benchmark::DoNotOptimize(piece.text);
       });
     },
     standardSubstringOf8},
    {"substringFrom 40",
     [](benchmark::State& st) {
       const String s(kSentence.c_str());
       measure(st, [&] {
         // From index 16 to the end of the 56 characters leaves the 40 in the task's name,
         // beginning at "fox". The number in the name is a length, not the argument.
         String piece = brivel::substringFrom(s, 16);
         benchmark::DoNotOptimize(piece.text);
       });
     },
     [](benchmark::State& st) {
       const std::string s(kSentence);
       measure(st, [&] {
         std::string piece = s.substr(16);
         benchmark::DoNotOptimize(piece.data());
       });
     }},
    {"walk chars with substring",
     [](benchmark::State& st) {
       const String s(kSentence.c_str());
       measure(st, [&] {
         int digits = 0;
         const std::int16_t n = brivel::length(s);
         // The same index as first and last gives a one-character String, so one operation makes
         // 56 of them. Despite its name, digits adds up character codes; the sum is there to give
         // every substring a use.
         for (std::int16_t i = 0; i < n; ++i) digits += brivel::charCode(brivel::substring(s, i, i));
         benchmark::DoNotOptimize(digits);
       });
     },
     [](benchmark::State& st) {
       const std::string s(kSentence);
       measure(st, [&] {
         int digits = 0;
         // The cast fixes the signedness of the character whatever plain char is on the platform.
         // The sentence is pure ASCII, so the sum would be the same either way.
         for (std::size_t i = 0; i < s.size(); ++i) digits += static_cast<signed char>(s.substr(i, 1)[0]);
         benchmark::DoNotOptimize(digits);
       });
     }},
    {"length",
     [](benchmark::State& st) {
       const String s(kSentence.c_str());
       measure(st, [&] { benchmark::DoNotOptimize(brivel::length(s)); });
     },
     [](benchmark::State& st) {
       const std::string s(kSentence);
       measure(st, [&] { benchmark::DoNotOptimize(s.size()); });
     }},
    {"findText",
     [](benchmark::State& st) {
       const String s(kSentence.c_str()), wanted("lazy");
       measure(st, [&] {
         String found = brivel::findText(s, wanted);
         benchmark::DoNotOptimize(found.text);
       });
     },
     [](benchmark::State& st) {
       const std::string s(kSentence), wanted("lazy");
       measure(st, [&] {
         // The result is a string by value, a copy of wanted or an empty one, to match findText
         // returning a String. The word is found at index 35, so the copy is part of each
         // operation's time and block count.
         std::string found = s.find(wanted) != std::string::npos ? wanted : std::string();
         benchmark::DoNotOptimize(found.data());
       });
     }},
    {"equality",
     [](benchmark::State& st) {
       // Two separately built strings with equal text: no early difference can end the comparison,
       // so it has to cover all 56 characters.
       const String a(kSentence.c_str()), b(kSentence.c_str());
       measure(st, [&] { benchmark::DoNotOptimize(a == b.chars()); });
     },
     [](benchmark::State& st) {
       const std::string a(kSentence), b(kSentence);
       measure(st, [&] { benchmark::DoNotOptimize(a == b); });
     }},
    // != yields the first differing byte's difference, so its standard side is compare().
    {"!= of equal texts",
     [](benchmark::State& st) {
       const String a(kSentence.c_str()), b(kSentence.c_str());
       measure(st, [&] { benchmark::DoNotOptimize(a != b); });
     },
     [](benchmark::State& st) {
       const std::string a(kSentence), b(kSentence);
       measure(st, [&] { benchmark::DoNotOptimize(a.compare(b)); });
     }},
    {"!= differing at the end",
     [](benchmark::State& st) {
       // The final full stop becomes "!", so the lengths stay equal at 56 and the first difference
       // is at index 55. The comparison has to pass 55 equal characters before it can answer.
       const String a(kSentence.c_str()), b((kSentence.substr(0, kSentence.size() - 1) + "!").c_str());
       measure(st, [&] { benchmark::DoNotOptimize(a != b); });
     },
     [](benchmark::State& st) {
       const std::string a(kSentence), b(kSentence.substr(0, kSentence.size() - 1) + "!");
       measure(st, [&] { benchmark::DoNotOptimize(a.compare(b)); });
     }},
    {"!= of a std::string",
     [](benchmark::State& st) {
       const String a(kSentence.c_str());
       const std::string b(kSentence);
       // The right operand stays a std::string, so whatever the mixed comparison needs to accept
       // it is included in the time.
       measure(st, [&] { benchmark::DoNotOptimize(a != b); });
     },
     [](benchmark::State& st) {
       const std::string a(kSentence), b(kSentence);
       measure(st, [&] { benchmark::DoNotOptimize(a.compare(b)); });
     }},
    {"walk chars with []",
     [](benchmark::State& st) {
       const String s(kSentence.c_str());
       measure(st, [&] {
         int sum = 0;
         // Reads the characters in place, without the temporary strings of the substring walk
         // above. Both sides ask for size() again at every step, so its cost belongs to the
         // result.
         for (std::size_t i = 0; i < s.size(); ++i) sum += s[i];
         benchmark::DoNotOptimize(sum);
       });
     },
     [](benchmark::State& st) {
       const std::string s(kSentence);
       measure(st, [&] {
         int sum = 0;
         for (std::size_t i = 0; i < s.size(); ++i) sum += s[i];
         benchmark::DoNotOptimize(sum);
       });
     }},
    {"range-for over chars",
     [](benchmark::State& st) {
       const String s(kSentence.c_str());
       measure(st, [&] {
         int sum = 0;
         for (char c : s) sum += c;
         benchmark::DoNotOptimize(sum);
       });
     },
     [](benchmark::State& st) {
       const std::string s(kSentence);
       measure(st, [&] {
         int sum = 0;
         for (char c : s) sum += c;
         benchmark::DoNotOptimize(sum);
       });
     }},
    {"+= one char, 20 times",
     [](benchmark::State& st) {
       measure(st, [] {
         String s;
         // The string starts empty in every iteration, so the cost of growing it is measured along
         // with the 20 appends.
         for (int i = 0; i < 20; ++i) s += 'k';
         benchmark::DoNotOptimize(s.text);
       });
     },
     [](benchmark::State& st) {
       measure(st, [] {
         std::string s;
         for (int i = 0; i < 20; ++i) s += 'k';
         benchmark::DoNotOptimize(s.data());
       });
     }},
    {"+= text to 256",
     [](benchmark::State& st) {
       measure(st, [] {
         String s;
         for (int i = 0; i < 12; ++i) s += "twenty-two characters.";
         benchmark::DoNotOptimize(s.text);
       });
     },
     [](benchmark::State& st) {
       measure(st, [] {
         std::string s;
         // Twelve pieces of 22 characters would make 264. After eleven the string holds 242, so
         // min(22, 256 - 242) lets the last one add 14 and the length ends at 256, the same cut as
         // in the join task.
         for (int i = 0; i < 12; ++i) s.append("twenty-two characters.", 0, std::min<std::size_t>(22, 256 - s.size()));
         benchmark::DoNotOptimize(s.data());
       });
     }},
    {"to std::string",
     [](benchmark::State& st) {
       const String s(kSentence.c_str());
       measure(st, [&] {
         // A conversion on this side, set against a plain copy on the other. With 56 characters
         // the resulting std::string is too long for the in-object storage of common libraries.
         std::string out = s;
         benchmark::DoNotOptimize(out.data());
       });
     },
     [](benchmark::State& st) {
       const std::string s(kSentence);
       measure(st, [&] {
         std::string out = s;
         benchmark::DoNotOptimize(out.data());
       });
     }},
    {"from std::string",
     [](benchmark::State& st) {
       const std::string s(kShort);
       measure(st, [&] {
         String out = s;
         benchmark::DoNotOptimize(out.text);
       });
     },
     [](benchmark::State& st) {
       const std::string s(kShort);
       measure(st, [&] {
         std::string out = s;
         benchmark::DoNotOptimize(out.data());
       });
     }},
    {"less-than",
     [](benchmark::State& st) {
       // The left text is a prefix of the right one, so all 56 characters match and the order is
       // decided by the length: the shorter is less.
       const String a(kSentence.c_str()), b((kSentence + "!").c_str());
       measure(st, [&] { benchmark::DoNotOptimize(a < b); });
     },
     [](benchmark::State& st) {
       const std::string a(kSentence), b(kSentence + "!");
       measure(st, [&] { benchmark::DoNotOptimize(a < b); });
     }},
    {"hash",
     [](benchmark::State& st) {
       const String s(kSentence.c_str());
       measure(st, [&] { benchmark::DoNotOptimize(std::hash<String>()(s)); });
     },
     [](benchmark::State& st) {
       const std::string s(kSentence);
       measure(st, [&] { benchmark::DoNotOptimize(std::hash<std::string>()(s)); });
     }},
    {"sort 64 words",
     [](benchmark::State& st) {
       std::vector<String> words;
       // Since 7919 and 1000 share no factor, the 64 remainders are all different: 0, 919, 838,
       // 757 and so on. This gives the same shuffled words of one to three digits on every run,
       // and they sort as text, not as numbers.
       for (int i = 0; i < 64; ++i) words.emplace_back(std::to_string(i * 7919 % 1000).c_str());
       measure(st, [&] {
         // A fresh copy for each iteration, because sorting words itself would leave every later
         // iteration with sorted input. The copying is therefore part of the time and of the heap
         // blocks on both sides.
         std::vector<String> copy = words;
         std::sort(copy.begin(), copy.end());
         benchmark::DoNotOptimize(copy.data());
       });
     },
     [](benchmark::State& st) {
       std::vector<std::string> words;
       for (int i = 0; i < 64; ++i) words.emplace_back(std::to_string(i * 7919 % 1000));
       measure(st, [&] {
         std::vector<std::string> copy = words;
         std::sort(copy.begin(), copy.end());
         benchmark::DoNotOptimize(copy.data());
       });
     }},
};

// The table of ratios and heap blocks from the same run.
void printRatios(const brivel::bench::KeepingReporter& reporter) {
  std::printf("\n%-28s %12s %12s %8s %14s\n", "task", "String ns", "std ns", "ratio",
              "allocs String/std");
  for (const Task& task : kTasks) {
    // The lookup names must match those registered in main letter for letter; a mismatch shows up
    // merely as a row left out.
    const auto* mine = reporter.result(std::string(task.name) + "/String");
    const auto* theirs = reporter.result(std::string(task.name) + "/std::string");
    // A side without a result, for instance because a filter on the command line excluded it,
    // drops the whole row. The test for a positive time guards the division below.
    if (!mine || !theirs || theirs->cpuTime <= 0) continue;
    // A ratio above 1 means String is slower: 30 ns against 20 ns prints 1.50. The headings say ns
    // because the tasks are registered without a unit of their own, and nanoseconds are the
    // library's default.
    std::printf("%-28s %12.1f %12.1f %8.2f %8.1f/%.1f\n", task.name, mine->cpuTime, theirs->cpuTime,
                mine->cpuTime / theirs->cpuTime, mine->counter("allocs/op"), theirs->counter("allocs/op"));
  }
}

}  // namespace

// The operations take nanoseconds, so one short run is at the mercy of whatever else the
// machine does at that moment. By default each task therefore runs 15 times, interleaved
// at random with every other task (a busy moment hits both sides of a ratio alike), and
// the table takes the median of each side. Flags given on the command line come after
// these and win.
int main(int argc, char** argv) {
  // Writable arrays, since the argument list is made of char pointers and a string literal does
  // not convert to one.
  static char repetitions[] = "--benchmark_repetitions=15";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  static char minTime[] = "--benchmark_min_time=0.05";
  std::vector<char*> args{argv[0], repetitions, interleaving, aggregatesOnly, minTime};
  // The program name stays first, then the defaults, then the user's flags. The later of two equal
  // flags takes effect, so inserting before the defaults would stop the command line from
  // overriding them.
  args.insert(args.end(), argv + 1, argv + argc);
  // Counted before the closing null pointer is added, as argc leaves out the one in argv: without
  // user flags count is 5 and the vector holds 6 entries.
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);

  // Registration has to come before the run below. Both sides of a task are registered under its
  // name with a suffix, which is how printRatios pairs them again.
  for (const Task& task : kTasks) {
    benchmark::RegisterBenchmark((std::string(task.name) + "/String").c_str(), task.brivel);
    benchmark::RegisterBenchmark((std::string(task.name) + "/std::string").c_str(), task.standard);
  }
  // args.data() is taken after the last push_back, which could have moved the elements, and the
  // vector outlives the call. printRatios is passed on as the function that turns the kept results
  // into the table.
  return brivel::bench::runAndPrintTable(count, args.data(), printRatios);
}
