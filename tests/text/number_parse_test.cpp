#include "text/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/reading_arithmetic.h"
#include "testing/double_bits.h"

namespace brivel {
namespace {

using testing::bitsOf;

TEST(StringToDouble, ReadsTheGrammarAndStopsWhereItEnds) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0.0},           {"   ", 0.0},       {"+", 0.0},          {"-", 0.0},
      {"12", 12.0},        {"-12", -12.0},     {".5", 0.5},         {"5.", 5.0},
      {"3.1.4", 3.1},      {" -1 234.5", -1234.5},                  {"-12x", 12.0},
      {"-1.5x", -1.5},     {".", 0.0},         {"-.", -0.0},        {"E5", 1.0},
      {"-E5", -1.0},       {".E5", 0.0},       {"1E", 1.0},         {"1E+", 1.0},
      {"1E  ", 1.0},       {"1E5x", 1.0},      {"1.5e3", 1500.0},   {"1.5E+3", 1500.0},
      {"2e-2", 0.02},      {"1E 2", 100.0},    {"\t5", 0.0},        {"- 7", -7.0},
      {"+ .25", 0.25},     {"-0", -0.0},       {"-  ", 0.0},        {"x", 0.0},
      {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL},                   {"1e-400", 0.0},
      {"1e99999", HUGE_VAL},                   {"0e400", 0.0},      {"-5e-99999", -0.0},
      {"0.3", 0x1.3333333333334p-2},           {"1303e-20", 0x1.e0b8dedbf1ba9p-57},
  };
  for (const auto& c : cases) {
    const double value = stringToDouble(String(c.text));
    EXPECT_EQ(bitsOf(value), bitsOf(c.value)) << "'" << c.text << "' gave " << value;
    EXPECT_EQ(bitsOf(toDouble(String(c.text))), bitsOf(c.value)) << c.text;
  }
}

TEST(StringToDouble, VeryLongDigitStrings) {
  EXPECT_EQ(stringToDouble(String(std::string(400, '9').c_str())), HUGE_VAL);
  EXPECT_EQ(stringToDouble(String(("-" + std::string(400, '9') + "e-500").c_str())), -HUGE_VAL);
  EXPECT_EQ(stringToDouble(String(("0." + std::string(400, '0') + "1e300").c_str())), 0.0);
  EXPECT_EQ(stringToDouble(String(("1" + std::string(20, '0')).c_str())), 1e20);
}

// The power of ten is 10^e correctly rounded to long double for every exponent, as the
// C library's strtold reads "1e<e>" (glibc's powl and exp10l are a bit off for some).
TEST(PowerOfTen, CorrectlyRoundedForEveryExponent) {
  for (int e = -60; e <= 60; ++e) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", e);
    ASSERT_EQ(reading::powerOfTen(e), std::strtold(text, nullptr)) << e;
  }
  EXPECT_EQ(reading::powerOfTen(5000), HUGE_VALL);
  EXPECT_EQ(reading::powerOfTen(-5000), 0.0L);
}

// The place values are computed at compile time; the run-time steps must give the same.
TEST(PlaceValues, CompileTimeTableIsTheRunTimeSequence) {
  volatile double start = reading::TENTH;  // keeps the compiler from folding the loop
  double place = start;
  int k = 1;
  for (; place != 0.0; ++k) {
    ASSERT_EQ(reading::placeValue(k), place) << k;
    place = reading::nextPlace(place);
  }
  EXPECT_EQ(k, 324);
  EXPECT_EQ(reading::placeValue(k), 0.0);
  EXPECT_EQ(reading::placeValue(5000), 0.0);
}

TEST(StringToFloat, RoundsTheDoubleToTheNearestFloat) {
  EXPECT_EQ(stringToFloat(String("0.1")), 0.1f);
  EXPECT_EQ(toFloat(String("0.1")), 0.1f);
  EXPECT_EQ(stringToFloat(String("-2.5")), -2.5f);
  EXPECT_EQ(stringToFloat(String("1e39")), HUGE_VALF);
  EXPECT_EQ(stringToFloat(String("-1e39")), -HUGE_VALF);
  EXPECT_EQ(stringToFloat(String("3.40282356e38")), std::numeric_limits<float>::max());
  EXPECT_EQ(stringToFloat(String("1e-46")), 0.0f);
}

TEST(StringToLong, FollowsAtol) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {" -42abc", -42},     {"abc", 0},           {"- 5", 0},        {"4294967297", 1},
      {"\t\n\v\f\r 17", 17}, {"+8", 8},           {"", 0},           {"--3", 0},
      {"2147483647", 2147483647},                 {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::numeric_limits<std::int32_t>::min()},     {"12 3", 12},
      {"\xa0" "5", 0},      {"007", 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stringToLong(String(c.text)), c.value) << "'" << c.text << "'";
    EXPECT_EQ(toLong(String(c.text)), c.value) << "'" << c.text << "'";
  }
}

TEST(StringToInt, KeepsTheLowSixteenBits) {
  const struct {
    const char* text;
    std::int16_t value;
  } cases[] = {{"-1", -1}, {"70000", 4464}, {"32768", -32768}, {"32767", 32767}, {"\t-9", -9}};
  for (const auto& c : cases) {
    EXPECT_EQ(stringToInt(String(c.text)), c.value) << c.text;
    EXPECT_EQ(toInt(String(c.text)), c.value) << c.text;
  }
}

TEST(DigitAt, DigitsAndOtherCharacters) {
  EXPECT_EQ(digitAt(String("a7"), 1), 7);
  EXPECT_EQ(digitAt(String("a7"), 0), -1);
  EXPECT_EQ(digitAt(String("a7"), 2), -1);
  EXPECT_EQ(digitAt(String("a7"), -1), -1);
  EXPECT_EQ(digitAt(String(" "), 0), -16);
  EXPECT_EQ(digitAt(String("."), 0), -2);
  EXPECT_EQ(digitAt(String("-"), 0), -3);
  EXPECT_EQ(digitAt(String("+"), 0), -5);
  EXPECT_EQ(digitAt(String("\x80"), 0), -176);
  EXPECT_EQ(digitAt(String("\xff"), 0), -49);
  EXPECT_EQ(digitAt(String("0"), 0), 0);
  EXPECT_EQ(digitAt(String("9"), 0), 9);
  EXPECT_EQ(digitAt(String(""), 0), -1);
}

}  // namespace
}  // namespace brivel
