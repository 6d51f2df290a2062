// Properties that tie the readers, the validators and the formatters together, checked
// over a generated corpus of texts of the number grammar and over random bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <brivel/input/number_validation.h>
#include <brivel/text/number_format.h>
#include <brivel/text/number_parse.h>
#include "text/number_parse_detail.h"
#include "support/double_bits.h"

namespace brivel {
namespace {

using testing::bitsOf;

// Texts of the grammar: spaces, a sign, digits with spaces among them, a point, an
// exponent with its own spaces and sign; now and then a piece left out, doubled or
// replaced by a stray character, so that the corpus holds near misses too.
class GrammarTexts {
 public:
  explicit GrammarTexts(std::uint64_t seed) : random_(seed) {}

  std::string next() {
    std::string t;
    spaces(t, 3);
    if (chance(60)) t += chance(50) ? '-' : '+';
    if (chance(5)) t += chance(50) ? '-' : '+';
    spaces(t, 2);
    digits(t, chance(10) ? 30 : 8);
    if (chance(60)) {
      t += '.';
      if (chance(5)) t += '.';
      digits(t, chance(10) ? 40 : 10);
    }
    if (chance(45)) {
      t += chance(50) ? 'e' : 'E';
      spaces(t, 2);
      if (chance(50)) t += chance(50) ? '-' : '+';
      spaces(t, 2);
      digits(t, chance(5) ? 8 : 3);
    }
    spaces(t, 3);
    if (chance(8) && !t.empty()) t[pick(t.size())] = stray();
    if (chance(4)) t.insert(pick(t.size() + 1), 1, stray());
    return t;
  }

  std::string randomBytes() {
    std::string t(pick(24), ' ');
    for (char& c : t) c = static_cast<char>(1 + pick(255));  // no zero byte inside a String
    return t;
  }

 private:
  bool chance(unsigned percent) { return random_() % 100 < percent; }
  std::size_t pick(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

  void spaces(std::string& t, std::size_t most) { t.append(pick(most + 1), ' '); }

  void digits(std::string& t, std::size_t most) {
    const std::size_t count = pick(most + 1);
    for (std::size_t i = 0; i < count; ++i) {
      t += chance(10) ? ' ' : static_cast<char>('0' + pick(10));
    }
  }

  char stray() {
    static const char kStrays[] = "x,\t/:\x80\xff" "e.+-";
    return kStrays[pick(sizeof kStrays - 1)];
  }

  std::mt19937_64 random_;
};

std::vector<std::string> corpus() {
  GrammarTexts texts(1202);
  std::vector<std::string> all;
  for (int i = 0; i < 150000; ++i) all.push_back(texts.next());
  for (int i = 0; i < 50000; ++i) all.push_back(texts.randomBytes());
  return all;
}

TEST(NumberRoundTrip, StringToDoubleGivesTheValidatedDoubleBitForBit) {
  int accepted = 0, rejected = 0;
  for (const std::string& t : corpus()) {
    const String text(t.c_str());
    double validated = 0;
    std::int16_t code = 1;
    validateReal(text, validated, code);
    if (code != 0) {
      ++rejected;
      continue;
    }
    ++accepted;
    ASSERT_EQ(bitsOf(stringToDouble(text)), bitsOf(validated)) << "'" << t << "'";
    float validatedFloat = 0;
    validateReal(text, validatedFloat, code);
    ASSERT_EQ(code, 0);
    const float read = stringToFloat(text);
    ASSERT_EQ(std::memcmp(&read, &validatedFloat, sizeof read), 0) << "'" << t << "'";
  }
  // The corpus must exercise both sides, or the property says nothing.
  EXPECT_GT(accepted, 40000);
  EXPECT_GT(rejected, 40000);
}

// The reading with the software extended format gives the same double as the reading with
// the build's own (on x86 the x87's), for every text, whole or cut short.
TEST(NumberRoundTrip, SoftwareExtendedReadingGivesTheSameDoubles) {
  int withExtendedSteps = 0;
  for (const std::string& t : corpus()) {
    const String text(t.c_str());
    const double read = stringToDouble(text);
    ASSERT_EQ(bitsOf(stringToDoubleInSoftware(text)), bitsOf(read)) << "'" << t << "'";
    if (t.find_first_of(".eE") != std::string::npos) ++withExtendedSteps;
  }
  EXPECT_GT(withExtendedSteps, 50000);
}

// Without spaces inside the number, the integer grammar is atol's: both give the same value.
TEST(NumberRoundTrip, StringToLongGivesTheValidatedInteger) {
  int compared = 0;
  for (const std::string& t : corpus()) {
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::size_t digits = t[first] == '+' || t[first] == '-' ? first + 1 : first;
    const std::size_t last = t.find_last_not_of(' ');
    if (t.find(' ', digits) < last) continue;  // trailing spaces are fine for both
    const String text(t.c_str());
    std::int32_t value = 0;
    std::int16_t code = 1;
    validateInteger(text, value, code);
    if (code != 0) continue;
    ++compared;
    ASSERT_EQ(stringToLong(text), value) << "'" << t << "'";
    ASSERT_EQ(stringToInt(text), static_cast<std::int16_t>(value)) << "'" << t << "'";
  }
  EXPECT_GT(compared, 5000);
}

double randomFinite(std::mt19937_64& random) {
  for (;;) {
    const std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) return x;
  }
}

// Every text doubleToString writes for a finite double is a number to validateReal, and
// reads back close to it (16 digits, cut or rounded, read digit by digit).
TEST(NumberRoundTrip, FormattedDoublesValidateAndReadBackClose) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> magnitude(-12, 20);
  for (int i = 0; i < 40000; ++i) {
    double x = i % 2 ? randomFinite(random) : std::pow(10.0, magnitude(random));
    if (i % 4 == 0) x = -x;
    const auto n = static_cast<std::int16_t>(1 + random() % DOUBLE_DIGITS);
    const String text = doubleToString(x, n);
    double value = 0;
    std::int16_t code = 1;
    validateReal(text, value, code);
    ASSERT_EQ(code, 0) << "'" << text.chars() << "'";
    ASSERT_EQ(std::signbit(value), std::signbit(x)) << "'" << text.chars() << "'";
    const double a = std::fabs(x);
    if (a > 1e-290 && a < 1e308) {
      const double tolerance = (n == DOUBLE_DIGITS ? 1e-14 : 1.01 * std::pow(10.0, 1 - n)) * a;
      ASSERT_NEAR(value, x, tolerance) << "'" << text.chars() << "' n=" << n;
    }
  }
}

}  // namespace
}  // namespace brivel
