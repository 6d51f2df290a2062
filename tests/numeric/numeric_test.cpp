// Numeric helpers: the math wrappers, modulo, smallestDivisor, and absolute value, sign,
// minimum and maximum of the four numeric types, with their edge values.
#include <brivel/numeric/numeric.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>

namespace brivel {
namespace {

// Pins the numeric helpers to known results, mostly through local tables of inputs and expected
// values walked by one loop. modulo and smallestDivisor are also swept over a range, against a
// defining property or a slower plain search. Equality cannot tell 0.0 from -0.0 and fails for a
// NaN, so those results are examined with signbit and isnan. The tests share only constants and
// errno, and do not depend on their order.
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kPi = 3.141592653589793;

TEST(MathWrappers, TakeRadiansAndKnownValues) {
  const struct {
    const char* name;
    double got;
    double expected;
  } cases[] = {
      {"sine(pi/2)", sine(kPi / 2), 1.0},
      {"sine(0)", sine(0.0), 0.0},
      {"cosine(0)", cosine(0.0), 1.0},
      {"cosine(pi)", cosine(kPi), -1.0},
      {"tangent(pi/4)", tangent(kPi / 4), 1.0},
      {"hypSine(0)", hypSine(0.0), 0.0},
      {"hypSine(1)", hypSine(1.0), (std::exp(1.0) - std::exp(-1.0)) / 2},
      {"hypCosine(0)", hypCosine(0.0), 1.0},
      {"hypTangent(30)", hypTangent(30.0), 1.0},
      {"arcSine(1)", arcSine(1.0), kPi / 2},
      {"arcCosine(-1)", arcCosine(-1.0), kPi},
      {"arcTangent(1)", arcTangent(1.0), kPi / 4},
      {"arcTangent2(1, 0)", arcTangent2(1.0, 0.0), kPi / 2},
      {"arcTangent2(0, -1)", arcTangent2(0.0, -1.0), kPi},
      {"arcTangent2(-1, 0)", arcTangent2(-1.0, 0.0), -kPi / 2},
      {"arcTangent2(1, 1)", arcTangent2(1.0, 1.0), kPi / 4},
      {"naturalLog(e)", naturalLog(std::exp(1.0)), 1.0},
      {"commonLog(1000)", commonLog(1000.0), 3.0},
      {"exponential(0)", exponential(0.0), 1.0},
      {"exponential(1)", exponential(1.0), 2.718281828459045},
      {"squareRoot(2)", squareRoot(2.0), 1.4142135623730951},
      {"power(2, 10)", power(2.0, 10.0), 1024.0},
      {"power(2, 3)", power(2.0, 3.0), 8.0},  // x raised to y, not y to x
      {"power(10, -2)", power(10.0, -2.0), 0.01},
      {"power(2, 0.5)", power(2.0, 0.5), 1.4142135623730951},
  };
  // The tolerance is absolute, so it gets stricter as results grow. Near 1 it allows a few
  // rounding steps of about 2.2e-16, but the neighbours of 1024 are at least 1.1e-13 away, so
  // power(2, 10) has to be exact.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-15) << c.name;
  // Degrees are not converted: sine of 90 is the sine of 90 radians.
  EXPECT_NEAR(sine(90.0), 0.8939966636005579, 1e-15);
  // arcTangent2 takes y first.
  EXPECT_NEAR(arcTangent2(2.0, 1.0), 1.1071487177940904, 1e-15);
}

TEST(MathWrappers, PassErrorsThroughAsTheLibraryGivesThem) {
  // Library functions set errno on failure but do not clear it on success. Without a reset before
  // each call, the ERANGE left by exponential(1000) would satisfy the later check on naturalLog(0)
  // by itself.
  errno = 0;
  EXPECT_TRUE(std::isnan(squareRoot(-1.0)));
  EXPECT_EQ(errno, EDOM);

  errno = 0;
  // The largest double is about e to the 709.78, so this overflows to infinity.
  EXPECT_EQ(exponential(1000.0), HUGE_VAL);
  EXPECT_EQ(errno, ERANGE);

  errno = 0;
  EXPECT_EQ(naturalLog(0.0), -HUGE_VAL);
  EXPECT_EQ(errno, ERANGE);

  EXPECT_TRUE(std::isnan(arcSine(2.0)));
  EXPECT_TRUE(std::isnan(commonLog(-1.0)));
  EXPECT_EQ(power(0.0, -1.0), HUGE_VAL);
  EXPECT_EQ(hypCosine(1000.0), HUGE_VAL);
}

TEST(Modulo, IsNeverNegativeAndNeverFaults) {
  const struct {
    // The result is the C++ remainder, moved up by the divisor's magnitude when negative: -7 % 3
    // is -1, and -1 + 3 gives 2. For -1 and kInt32Min that magnitude is 2^31, which does not fit
    // in 32 bits although the result, 2^31 - 1, does. kInt32Min with -1 needs care because the
    // built-in % is undefined there.
    std::int32_t a, b, expected;
  } cases[] = {
      {7, 3, 1},
      {-7, 3, 2},
      {-6, 3, 0},
      {-1, 5, 4},
      {0, 5, 0},
      {6, 3, 0},
      {2, 5, 2},
      {-5, 5, 0},
      {-4, 5, 1},
      {7, -3, 1},
      {-7, -3, 2},  // moved by the divisor's magnitude: never negative
      {-6, -3, 0},
      {kInt32Max, 10, 7},
      {kInt32Min, 3, 1},
      {kInt32Min, 1, 0},
      {kInt32Min, -1, 0},  // the remainder of a quotient that overflows
      {kInt32Min, kInt32Min, 0},
      {kInt32Max, kInt32Min, kInt32Max},
      {-1, kInt32Min, kInt32Max},
      {-1, kInt32Max, kInt32Max - 1},
      {kInt32Min, kInt32Max, kInt32Max - 1},
      {5, 0, 0},  // a zero divisor yields 0
      {-5, 0, 0},
      {0, 0, 0},
      {kInt32Min, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(modulo(c.a, c.b), c.expected) << "modulo(" << c.a << ", " << c.b << ")";
  }
}

TEST(Modulo, AgreesWithTheMathematicalRemainderOverARange) {
  for (std::int32_t b = 1; b <= 12; ++b) {
    for (std::int32_t a = -50; a <= 50; ++a) {
      const std::int32_t r = modulo(a, b);
      // These three checks admit exactly one value, so no table is needed: r lies in [0, b) and
      // differs from a by a multiple of b. For a = -50 and b = 12 that is 10, since -50 - 10 =
      // -60.
      ASSERT_GE(r, 0) << a << " " << b;
      ASSERT_LT(r, b) << a << " " << b;
      ASSERT_EQ((a - r) % b, 0) << a << " " << b;
    }
  }
}

TEST(SmallestDivisor, EdgeValues) {
  const struct {
    // The answer is 1 when |n| is below 2, 0 when |n| is prime, and otherwise the smallest factor
    // above 1. The large prime 2147483647 forces a search up to 46340; the square of the next
    // candidate, 46341, is 2147488281 and no longer fits in 32 bits.
    std::int32_t n, expected;
  } cases[] = {
      {0, 1},
      {1, 1},
      {-1, 1},
      {2, 0},
      {-2, 0},
      {3, 0},
      {4, 2},
      {-4, 2},
      {9, 3},
      {15, 3},
      {25, 5},
      {49, 7},
      {97, 0},
      {-97, 0},
      {2147483647, 0},
      {-2147483647, 0},
      {2147483646, 2},
      {2147483645, 5},
      {2147117569, 46337},     // 46337 squared: the divisor is the square root itself
      {2146654199, 46327},     // 46327 * 46337, two primes next to the search limit
      {kInt32Min, 2},          // |n| = 2^31 does not fit but is plainly even
  };
  for (const auto& c : cases) {
    EXPECT_EQ(smallestDivisor(c.n), c.expected) << "smallestDivisor(" << c.n << ")";
  }
}

TEST(SmallestDivisor, AgreesWithTrialDivisionOverARange) {
  for (std::int32_t n = -3000; n <= 3000; ++n) {
    // Negation cannot overflow here, as n goes no lower than -3000.
    const std::int32_t m = n < 0 ? -n : n;
    // For m = 2 the loop below does not run and 0 stands, marking a prime.
    std::int32_t expected = m < 2 ? 1 : 0;
    for (std::int32_t d = 2; m >= 2 && d < m; ++d) {
      if (m % d == 0) {
        // Candidates rise from 2, so the first hit is the smallest: 15 stops at 3 and does not
        // reach 5.
        expected = d;
        break;
      }
    }
    ASSERT_EQ(smallestDivisor(n), expected) << n;
  }
}

TEST(Absolute, BothNamesAllFourTypes) {
  const struct {
    // The fields are 16 bits wide so that the calls receive that type; bare literals would be int.
    // The magnitude of -32768 is 32768, one more than the type holds, so the value is expected
    // back unchanged.
    std::int16_t x, expected;
  } shorts[] = {{-5, 5}, {5, 5}, {0, 0}, {-32767, 32767}, {32767, 32767}, {-32768, -32768}};
  for (const auto& c : shorts) {
    EXPECT_EQ(absolute(c.x), c.expected) << c.x;
    EXPECT_EQ(absValue(c.x), c.expected) << c.x;
  }

  const struct {
    // Here -32768 does become 32768, which would fail if the value were narrowed to 16 bits. Only
    // kInt32Min keeps its sign.
    std::int32_t x, expected;
  } longs[] = {{-5, 5}, {5, 5}, {0, 0}, {-32768, 32768}, {kInt32Max, kInt32Max},
               {-kInt32Max, kInt32Max}, {kInt32Min, kInt32Min}};
  for (const auto& c : longs) {
    EXPECT_EQ(absolute(c.x), c.expected) << c.x;
    EXPECT_EQ(absValue(c.x), c.expected) << c.x;
  }

  const double inf = std::numeric_limits<double>::infinity();
  const double doubles[] = {-5.5, 5.5, 0.0, -0.0, -inf, -1e-310, -1e308};
  for (double x : doubles) {
    for (double got : {absolute(x), absValue(x)}) {
      EXPECT_EQ(got, x < 0 ? -x : x) << x;
      // The equality above accepts -0.0 for 0.0, so only this check proves that the sign of a
      // negative zero was dropped.
      EXPECT_FALSE(std::signbit(got)) << x;
    }
  }
  const float floats[] = {-5.5f, 5.5f, 0.0f, -0.0f, -std::numeric_limits<float>::infinity(),
                          -1e-45f, -3e38f};
  for (float x : floats) {
    for (float got : {absolute(x), absValue(x)}) {
      EXPECT_EQ(got, x < 0 ? -x : x) << x;
      EXPECT_FALSE(std::signbit(got)) << x;
    }
  }

  // A NaN stays a NaN, its sign cleared.
  const double nan = -std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(absolute(nan)));
  // A NaN does not compare below zero, so an absolute value built on x < 0 would hand it back with
  // its sign bit still set.
  EXPECT_FALSE(std::signbit(absolute(nan)));
  const float nanf = -std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(absValue(nanf)));
  EXPECT_FALSE(std::signbit(absValue(nanf)));
}

TEST(SignOf, MinusOneOnlyBelowZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double x;
    std::int16_t expected;
  } cases[] = {
      {0.0, 1}, {-0.0, 1}, {-1e-30, -1}, {1e-30, 1}, {-5.0, -1}, {5.0, 1},
      {-inf, -1}, {inf, 1}, {nan, 1}, {-nan, 1}, {-4.9e-324, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(signOf(c.x), c.expected) << c.x;
    // The float overload; values that underflow to -0.0f in float give +1 there.
    const float f = static_cast<float>(c.x);
    // The expectation is taken from f, not from the table, because the conversion can change the
    // answer: -4.9e-324 gives -1 as a double but becomes -0.0f, which gives 1.
    EXPECT_EQ(signOf(f), f < 0.0f ? -1 : 1) << c.x;
  }
  EXPECT_EQ(signOf(-1e-30f), -1);
  EXPECT_EQ(signOf(-1e-45f), -1);  // the smallest float denormal
  EXPECT_EQ(signOf(-0.0f), 1);
}

TEST(MinMax, SecondArgumentWinsWhenTheComparisonFails) {
  // Zeros of opposite sign compare equal, which shows which argument came back.
  EXPECT_TRUE(std::signbit(minOf(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(minOf(-0.0, 0.0)));
  EXPECT_FALSE(std::signbit(maxOf(-0.0, 0.0)));
  EXPECT_TRUE(std::signbit(maxOf(0.0, -0.0)));
  EXPECT_TRUE(std::signbit(minOf(0.0f, -0.0f)));
  EXPECT_FALSE(std::signbit(maxOf(-0.0f, 0.0f)));

  // With a NaN the comparison does not hold either: the second argument.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(minOf(1.0, nan)));
  // The result depends on argument order: a NaN in first place is dropped, while one in second
  // place comes through, as the line above shows.
  EXPECT_EQ(minOf(nan, 1.0), 1.0);
  EXPECT_TRUE(std::isnan(maxOf(1.0, nan)));
  EXPECT_EQ(maxOf(nan, 1.0), 1.0);
  const float nanf = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(minOf(nanf, 2.0f), 2.0f);
  EXPECT_TRUE(std::isnan(maxOf(2.0f, nanf)));
}

TEST(MinMax, IntegersOfBothWidths) {
  const struct {
    // Both orders of a pair appear, so a function that returned a fixed argument would fail. The
    // pair of extremes also rules out comparing by subtraction, whose difference would overflow.
    std::int32_t a, b, min, max;
  } cases[] = {
      {1, 2, 1, 2}, {2, 1, 1, 2}, {-3, 3, -3, 3}, {7, 7, 7, 7},
      {kInt32Min, kInt32Max, kInt32Min, kInt32Max}, {kInt32Max, kInt32Min, kInt32Min, kInt32Max},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(minOf(c.a, c.b), c.min) << c.a << " " << c.b;
    EXPECT_EQ(maxOf(c.a, c.b), c.max) << c.a << " " << c.b;
  }
  const struct {
    std::int16_t a, b, min, max;
  } shorts[] = {{1, 2, 1, 2}, {2, 1, 1, 2}, {-32768, 32767, -32768, 32767}, {-1, -1, -1, -1}};
  for (const auto& c : shorts) {
    EXPECT_EQ(minOf(c.a, c.b), c.min) << c.a << " " << c.b;
    EXPECT_EQ(maxOf(c.a, c.b), c.max) << c.a << " " << c.b;
  }
  // The negative value has the larger magnitude, so comparing magnitudes instead of signed values
  // would fail both checks.
  EXPECT_EQ(minOf(1.5f, -2.5f), -2.5f);
  EXPECT_EQ(maxOf(1.5, -2.5), 1.5);
}

}  // namespace
}  // namespace brivel
