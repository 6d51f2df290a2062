// formatLongDouble against the reference, the big-integer form it had before the 128-bit
// short path: the same text for random long doubles of every exponent, for values on both
// sides of the short path's limits, for exact ties and for the calculator's energies.
// BRIVEL_DIFFERENTIAL_SCALE=n multiplies the counts by n for a longer run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>

#include <brivel/text/long_double_output.h>

#include "quellor.h"
#include "tests/text/long_double_output_reference.h"

namespace brivel {
namespace {

long scaled(long count) {
  const char* scale = std::getenv("BRIVEL_DIFFERENTIAL_SCALE");
  const long factor = scale ? std::atol(scale) : 1;
  return count * (factor > 0 ? factor : 1);
}

std::string shown(long double value, int precision) {
  std::ostringstream text;
  text << std::hexfloat << value << " (" << std::setprecision(21) << std::defaultfloat << value
       << ") at precision " << precision;
  return text.str();
}

// Counts the values compared, and stops the test at the first difference, which it names.
class Comparison {
 public:
  bool same(long double value, int precision) {
    ++compared_;
    const std::string ours = formatLongDouble(value, precision);
    const std::string reference = reference::formatLongDouble(value, precision);
    if (ours == reference) return true;
    ADD_FAILURE() << shown(value, precision) << ": '" << ours << "', the reference '" << reference << "'";
    return false;
  }
  long compared() const { return compared_; }

 private:
  long compared_ = 0;
};

// A random 64-bit mantissa of a random count of significant bits (1..64), so that the
// values have short and long odd parts alike.
std::uint64_t randomMantissa(std::mt19937_64& random) {
  const int bits = std::uniform_int_distribution<int>(1, 64)(random);
  std::uint64_t mantissa = random() >> (64 - bits);
  return mantissa | (std::uint64_t{1} << (bits - 1));
}

// 6 mostly, as the calculator prints; sometimes any precision up to the largest.
int randomPrecision(std::mt19937_64& random) {
  if (random() % 4 != 0) return 6;
  return std::uniform_int_distribution<int>(-1, MAX_LONG_DOUBLE_PRECISION + 1)(random);
}

long double withRandomSign(long double value, std::mt19937_64& random) { return random() % 2 ? -value : value; }

TEST(LongDoubleOutputDifferential, RandomValuesOfEveryExponent) {
  // The whole range, subnormals included: mostly the big integers on both sides.
  std::mt19937_64 random(20261225);
  std::uniform_int_distribution<int> exponents(LDBL_MIN_EXP - LDBL_MANT_DIG - 64, LDBL_MAX_EXP - 1);
  Comparison comparison;
  for (long i = 0; i < scaled(3000); ++i) {
    const long double value = std::ldexp(static_cast<long double>(randomMantissa(random)), exponents(random));
    if (!std::isfinite(value) || value == 0) continue;
    if (!comparison.same(withRandomSign(value, random), randomPrecision(random))) return;
  }
  EXPECT_GT(comparison.compared(), scaled(2500));
}

TEST(LongDoubleOutputDifferential, RandomValuesAroundTheShortPath) {
  // Integers up to 2^128 and fractions down to 2^-55 take the short path when their odd
  // part allows; binary exponents from -260 to 200 cover it and both its edges.
  std::mt19937_64 random(4932);
  std::uniform_int_distribution<int> exponents(-260, 200);
  Comparison comparison;
  for (long i = 0; i < scaled(1000000); ++i) {
    const long double value = std::ldexp(static_cast<long double>(randomMantissa(random)), exponents(random));
    if (!comparison.same(withRandomSign(value, random), randomPrecision(random))) return;
  }
}

// The count of significant digits of m x 5^j; a near miss only makes a value no tie.
int significantDigits(std::uint64_t mantissa, int fives) {
  return static_cast<int>(std::floor(std::log10(static_cast<double>(mantissa)) + fives * std::log10(5.0))) + 1;
}

TEST(LongDoubleOutputDifferential, ExactTies) {
  Comparison comparison;
  // The ties the header names, and their neighbours one unit of the last bit away.
  for (long double tie : {0.0078125L, 100.0078125L, 10000005.0L, 12345665.0L, 1000002500.0L, -1000002500.0L}) {
    for (long double value : {tie, std::nextafter(tie, 0.0L), std::nextafter(tie, 2 * tie)}) {
      for (int precision = 0; precision <= 12; ++precision) {
        if (!comparison.same(value, precision)) return;
      }
    }
  }
  std::mt19937_64 random(5);
  for (long i = 0; i < scaled(200000); ++i) {
    // m x 2^-j with m odd ends in a 5 at the j-th place: a tie for j - 1 fixed places, and
    // for one digit fewer than its significant digits in scientific notation.
    const std::uint64_t odd = randomMantissa(random) | 1;
    const int places = std::uniform_int_distribution<int>(1, 60)(random);
    const long double fraction = std::ldexp(static_cast<long double>(odd), -places);
    const int significant = significantDigits(odd, places);
    if (!comparison.same(fraction, places - 1)) return;
    if (significant >= 2 && !comparison.same(fraction, std::min(significant - 2, MAX_LONG_DOUBLE_PRECISION))) return;
    // d x 10^(t+1) + 5 x 10^t, an integer tie in scientific notation for as many digits as d has.
    const std::uint64_t leading = random() % 100000000 + 1;
    const int zeros = std::uniform_int_distribution<int>(0, 10)(random);
    long double integer = static_cast<long double>(leading * 10 + 5);
    for (int t = 0; t < zeros; ++t) integer *= 10;
    const int kept = static_cast<int>(std::to_string(leading).size()) - 1;
    if (!comparison.same(integer, kept)) return;
  }
}

TEST(LongDoubleOutputDifferential, EnergiesOfRandomMasses) {
  std::mt19937_64 random(299792458);
  Comparison comparison;
  for (long i = 0; i < scaled(1000000); ++i) {
    float mass = 0;
    switch (i % 3) {
      case 0: {  // any bits of a positive float: every exponent, subnormals included
        const auto bits = static_cast<std::uint32_t>(random() % 0x7f800000u);
        std::memcpy(&mass, &bits, sizeof mass);
        break;
      }
      case 1:  // what a person types: a few digits, a point somewhere
        mass = static_cast<float>(random() % 1000000) / static_cast<float>(std::pow(10.0, random() % 9));
        break;
      default:  // any size from 1e-30 to 1e30 kilograms
        mass = static_cast<float>(std::pow(10.0, std::uniform_real_distribution<double>(-30, 30)(random)));
        break;
    }
    const float energy = restEnergy(mass);
    if (!std::isfinite(energy)) continue;
    if (!comparison.same(static_cast<long double>(energy), 6)) return;
  }
}

}  // namespace
}  // namespace brivel
