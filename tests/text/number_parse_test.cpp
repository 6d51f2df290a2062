/*
 * Pins what the number readers return for fixed texts, edge cases and malformed input included,
 * and checks the arithmetic that reading a double rests on. Each table row builds a fresh String
 * and passes it to both names of a reader, stringToX and toX, which must agree. The powers of ten
 * are compared as raw extended-format fields, first against stored constants and, where long
 * double has the x87 layout, against strtold over the whole range. The place values are compared
 * with a sequence stepped at run time.
 */
#include <brivel/text/number_parse.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/reading_arithmetic.h"
#include "support/double_bits.h"

namespace brivel {
namespace {

using testing::bitsOf;

// Spaces are skipped even inside a number, so " -1 234.5" is -1234.5, but a tab ends the reading:
// "\t5" gives 0.0. An exponent without digits counts as zero, so "1E+" is 1.0. The sign has its
// own cases: "-12x" is expected as 12.0 while "-1.5x" stays -1.5.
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
    // Comparing bits tells -0.0 from 0.0, which == treats as equal: "-0" and "-." must give -0.0,
    // while "-" alone must give 0.0.
    EXPECT_EQ(bitsOf(value), bitsOf(c.value)) << "'" << c.text << "' gave " << value;
    EXPECT_EQ(bitsOf(toDouble(String(c.text))), bitsOf(c.value)) << c.text;
  }
}

TEST(StringToDouble, VeryLongDigitStrings) {
  EXPECT_EQ(stringToDouble(String(std::string(400, '9').c_str())), HUGE_VAL);
  // The value on paper is about -1e-100, but the 400 digits overflow before the exponent could
  // bring them back, so infinity is expected.
  EXPECT_EQ(stringToDouble(String(("-" + std::string(400, '9') + "e-500").c_str())), -HUGE_VAL);
  // Likewise the 1 stands 401 places after the point, where the place value is already zero, so
  // e300 has nothing left to scale.
  EXPECT_EQ(stringToDouble(String(("0." + std::string(400, '0') + "1e300").c_str())), 0.0);
  EXPECT_EQ(stringToDouble(String(("1" + std::string(20, '0')).c_str())), 1e20);
}

// The power of ten is 10^e correctly rounded to the extended format, the same bits on every
// CPU: these are the x87's (its strtold rounds correctly; glibc's powl and exp10l are a bit
// off for some exponents).
struct PowerCase {
  int exponent;
  // The sign is the top bit and the other 15 bits are the exponent with a bias of 16383, so 0x3fff
  // stands for 2^0.
  std::uint16_t signExponent;
  // The leading 1 is stored explicitly in the top bit. Ten is 0x4002 with 0xa000000000000000, that
  // is 1.25 * 2^3.
  std::uint64_t significand;
};

// The fields of an extended value as the x87 stores them, whichever type holds it.
[[maybe_unused]] PowerCase fieldsOf(int exponent, ExtendedFloat value) { return {exponent, value.signExponent(), value.significand()}; }

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
PowerCase fieldsOf(int exponent, long double value) { return fieldsOf(exponent, ExtendedFloat::fromLongDouble(value)); }
#endif

// The rows sit around the edges: 10^27 is the last power that fits 64 significant bits exactly,
// 10^-4950 is a subnormal of three smallest units, 10^-4951 rounds to zero and 10^4933 becomes
// infinity.
TEST(PowerOfTen, CorrectlyRoundedOnEveryCpu) {
  const PowerCase cases[] = {
      {-5000, 0x0000, 0x0000000000000000u}, {-4951, 0x0000, 0x0000000000000000u},
      {-4950, 0x0000, 0x0000000000000003u}, {-4000, 0x0c17, 0x9c3d73864f3805c0u},
      {-400, 0x3ace, 0x95fe7e07c91efafau},  {-28, 0x3fa1, 0xfd87b5f28300ca0eu},
      {-27, 0x3fa5, 0x9e74d1b791e07e48u},   {-23, 0x3fb2, 0xc16d9a0095928a27u},
      {-22, 0x3fb5, 0xf1c90080baf72cb1u},   {-1, 0x3ffb, 0xcccccccccccccccdu},
      {0, 0x3fff, 0x8000000000000000u},     {1, 0x4002, 0xa000000000000000u},
      {22, 0x4048, 0x878678326eac9000u},    {23, 0x404b, 0xa968163f0a57b400u},
      {27, 0x4058, 0xcecb8f27f4200f3au},    {28, 0x405c, 0x813f3978f8940984u},
      {400, 0x452f, 0xda763fc8cb9ff9e6u},   {4000, 0x73e6, 0xd1ba8323fe558c61u},
      {4932, 0x7ffe, 0xd72cb2a95c7ef6cdu},  {4933, 0x7fff, 0x8000000000000000u},
      {5000, 0x7fff, 0x8000000000000000u}};
  for (const PowerCase& c : cases) {
    const PowerCase got = fieldsOf(c.exponent, reading::powerOfTen(c.exponent));
    EXPECT_EQ(got.signExponent, c.signExponent) << c.exponent;
    EXPECT_EQ(got.significand, c.significand) << c.exponent;
  }
}

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
TEST(PowerOfTen, IsTheX87StrtoldForEveryExponent) {
  // Both ends run past the format's range, so the change to zero and to infinity is compared too.
  for (int e = -4960; e <= 4940; ++e) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", e);
    const PowerCase want = fieldsOf(e, std::strtold(text, nullptr));
    const PowerCase got = fieldsOf(e, reading::powerOfTen(e));
    ASSERT_EQ(got.signExponent, want.signExponent) << e;
    ASSERT_EQ(got.significand, want.significand) << e;
  }
}
#endif

// The place values are computed at compile time; the run-time steps must give the same.
TEST(PlaceValues, CompileTimeTableIsTheRunTimeSequence) {
  volatile double start = reading::TENTH;  // keeps the compiler from folding the loop
  double place = start;
  int k = 1;
  for (; place != 0.0; ++k) {
    // The table must match the stepped value, rounding of every step included, not the double
    // nearest to 10^-k.
    ASSERT_EQ(reading::placeValue(k), place) << k;
    place = reading::nextPlace(place);
  }
  // The loop leaves k at the first place that is zero, so 10^-323 is the last nonzero one.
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
  // This lies above the largest float, but by less than half a step, so it rounds down to it
  // instead of overflowing.
  EXPECT_EQ(stringToFloat(String("3.40282356e38")), std::numeric_limits<float>::max());
  EXPECT_EQ(stringToFloat(String("1e-46")), 0.0f);
}

// Unlike the double reader, this one skips leading tabs and line breaks and allows no space after
// the sign, so "- 5" is 0. Overflow keeps the low 32 bits: 4294967297 is 2^32 + 1 and gives 1.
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

// 70000 - 65536 = 4464, and 32768 has only the sign bit set, giving -32768.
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
  // A character above '9' gives -1, the same result as an index outside the text, so -1 does not
  // tell the two apart.
  EXPECT_EQ(digitAt(String("a7"), 0), -1);
  EXPECT_EQ(digitAt(String("a7"), 2), -1);
  EXPECT_EQ(digitAt(String("a7"), -1), -1);
  // Characters below '0' give their signed distance from it: a space is 32 - 48 = -16.
  EXPECT_EQ(digitAt(String(" "), 0), -16);
  EXPECT_EQ(digitAt(String("."), 0), -2);
  EXPECT_EQ(digitAt(String("-"), 0), -3);
  EXPECT_EQ(digitAt(String("+"), 0), -5);
  // Bytes above 127 count as negative: 0x80 is -128, and -128 - 48 = -176.
  EXPECT_EQ(digitAt(String("\x80"), 0), -176);
  EXPECT_EQ(digitAt(String("\xff"), 0), -49);
  EXPECT_EQ(digitAt(String("0"), 0), 0);
  EXPECT_EQ(digitAt(String("9"), 0), 9);
  EXPECT_EQ(digitAt(String(""), 0), -1);
}

}  // namespace
}  // namespace brivel
