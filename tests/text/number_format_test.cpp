/*
 * Checks the text made from numbers, and the case conversions, against three kinds of expectation:
 * tables, a slow rebuild of the format, and the C library's own conversions. The digit generators
 * significantDigits and fixedDigits are the base: they are compared with snprintf, then
 * formatByTheSteps joins their digits into a text that doubleToString must equal. A wrong digit in
 * a generator therefore shows in the DigitGenerators tests as well as in the comparison by steps.
 * The random tests use fixed seeds, so a failure can be repeated, and stop at the first
 * difference.
 */
#include <brivel/text/number_format.h>
#include <brivel/text/long_double_output.h>

#include <gtest/gtest.h>

#include <sstream>

#include <iomanip>

#include <cfloat>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace brivel {
namespace {

std::string text(String s) { return s.chars(); }

// The first character is a blank or a minus, and a negative zero keeps its minus while a NaN of
// either sign gets the blank. Values below 0.1 or from 10^16 up take the exponent form, which
// keeps its trailing zeros; the fixed form drops them but leaves one digit after the point.
TEST(DoubleToString, SixteenDigits) {
  const struct {
    double x;
    const char* expected;
  } cases[] = {
      {0.0, " 0.000000000000000e+00"},
      {-0.0, "-0.000000000000000e+00"},
      {1.5, " 1.5"},
      {100, " 100.0"},
      {0.25, " 0.25"},
      {-2.75, "-2.75"},
      {0.1, " 0.1"},
      {1.0 / 3, " 0.3333333333333333"},
      {1.205, " 1.205"},
      {1e15, " 1000000000000000.0"},
      {1e16, " 1.000000000000000e+16"},
      {0.0999, " 9.990000000000000e-02"},
      {0.05, " 5.000000000000000e-02"},
      {1e-300, " 1.000000000000000e-300"},
      {-1.5e300, "-1.500000000000000e+300"},
      {5e-324, " 4.940656458412465e-324"},
      {1e100, " 1.000000000000000e+100"},
      {123456789.125, " 123456789.125"},
      {0.3, " 0.3"},
      {0.1 + 0.2, " 0.3"},  // 0.30000000000000004: the 17th digit is cut
      {2.0 / 3, " 0.6666666666666666"},     // cut, not rounded again
      {9999999999999998.0, " 9999999999999998.0"},
      {HUGE_VAL, " inf"},
      {-HUGE_VAL, "-inf"},
      {std::nan(""), " nan"},
      {-std::nan(""), " nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(doubleToString(c.x)), c.expected) << c.x;
    EXPECT_EQ(text(toString(c.x)), c.expected) << c.x;
  }
  // A count of 17 still gives 16 digits: with 17 honoured, the text would be 0.30000000000000004.
  EXPECT_EQ(text(doubleToString(0.1 + 0.2, 17)), " 0.3");
}

TEST(DoubleToString, DigitCounts) {
  const struct {
    double x;
    int n;
    const char* expected;
  } cases[] = {
      {12345678.9, 3, " 1.23e+07"},
      {0.05, 1, " 5.e-02"},
      {2.71828, 3, " 2.71"},
      {123.456, 3, " 123.0"},
      {999.9996, 3, " 1000.0"},
      {0.99999999, 3, " 1.0"},  // the rounding carry gives p = 1
      {-0.99999999, 3, "-1.0"},
      {999.4, 3, " 999.0"},     // three digits in all: the fraction is cut
      {999.5, 3, " 999.0"},
      {1000, 3, " 1.00e+03"},
      {0.125, 2, " 0.12"},      // a tie rounds to even
      {0.375, 2, " 0.38"},
      {2.5, 1, " 2.0"},
      {9.5, 1, " 9.0"},
      {10, 1, " 1.e+01"},
      {95, 1, " 1.e+02"},       // 9.5e1 to one digit: a tie, to even, carrying
      {85, 1, " 8.e+01"},
      {1.0 / 3, 40, " 0.3333333333333333"},
      {1.5, 0, " 1.0"},         // a count below 1 behaves as 1
      {1.5, -7, " 1.0"},
      {0.05, 0, " 5.e-02"},
  };
  for (const auto& c : cases) {
    const auto n = static_cast<std::int16_t>(c.n);
    EXPECT_EQ(text(doubleToString(c.x, n)), c.expected) << c.x << " n=" << c.n;
    EXPECT_EQ(text(toString(c.x, n)), c.expected) << c.x << " n=" << c.n;
  }
}

// The text as the steps of the format build it from the digit generators, piece by
// piece; doubleToString builds it its own faster way and must give the same.
std::string formatByTheSteps(double x, int n) {
  // Expects a finite x and n from 1 up: the generators give no digits for an infinity, and
  // substr(1) of an empty string throws.
  std::int16_t point = 0, negative = 0;
  const double a = std::fabs(x);
  std::string out = std::signbit(x) ? "-" : " ";
  // The notation is chosen on the value before rounding: 999.9996 with n = 3 lies below 1000 and
  // stays fixed, although it rounds to 1000.
  if (a < 0.1 || a >= std::pow(10.0, n)) {
    const std::string d = text(significantDigits(x, static_cast<std::int16_t>(n), point, negative));
    // The digits stand for 0.ddd x 10^point, so with one digit before the point the exponent is
    // one less: 12345678.9 with n = 3 gives "123" and point 8, hence 1.23e+07.
    const int e = point - 1;
    out += d.substr(0, 1) + "." + d.substr(1, n - 1) + "e" + (e >= 0 ? "+" : "-");
    out += (std::abs(e) < 10 ? "0" : "") + std::to_string(std::abs(e));
    return out;
  }
  // A value of at least 0.1 keeps point at 0 or above, which the casts to size_t below rely on.
  // For 123.456 and n = 3 the digits are "123456" with point 3: the whole part uses up all three
  // digits and the fraction is empty.
  const std::string d = text(fixedDigits(x, static_cast<std::int16_t>(n), point, negative));
  const std::string whole = point <= 0 ? "" : d.substr(0, static_cast<std::size_t>(point));
  const std::string fraction = point >= n ? "" : d.substr(static_cast<std::size_t>(point), static_cast<std::size_t>(n - point));
  // An empty part is written as 0, and the loop that removes zeros stops at the one right after
  // the point, so 1.00 ends as 1.0.
  out += (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
  while (out.back() == '0' && out[out.size() - 2] != '.') out.pop_back();
  return out;
}

TEST(DoubleToString, SameTextAsTheStepsOverRandomValues) {
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> magnitude(-3, 18);
  // Powers from 10^-3 to 10^18 reach both sides of 0.1 and of 10^n, so both notations are drawn.
  for (int i = 0; i < 50000; ++i) {
    double x = std::pow(10.0, magnitude(random));
    if (i % 3 == 0) x = std::round(x * 1000) / 1000;  // short decimals, many trailing zeros
    if (i % 2 == 0) x = -x;
    // Larger counts are left out because doubleToString limits them and formatByTheSteps does not.
    const int n = 1 + static_cast<int>(random() % DOUBLE_DIGITS);
    ASSERT_EQ(text(doubleToString(x, static_cast<std::int16_t>(n))), formatByTheSteps(x, n)) << x << " n=" << n;
  }
}

// The float's own binary value is shown, not the decimal it was written as: 12345.678f is
// 12345.677734375, cut after eight digits to 12345.677. A count of 12 changes nothing, since eight
// is the limit; 0.1f would otherwise show 0.10000000149.
TEST(FloatToString, WidenedValueWithEightDigits) {
  const struct {
    float x;
    const char* expected;
  } cases[] = {
      {0.1f, " 0.1"},         {1e10f, " 1.0000000e+10"},     {3.14159f, " 3.1415901"},
      {12345.678f, " 12345.677"}, {1e-5f, " 9.9999997e-06"}, {-2.5f, "-2.5"},
      {0.0f, " 0.0000000e+00"},   {HUGE_VALF, " inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(floatToString(c.x)), c.expected) << c.x;
    EXPECT_EQ(text(toString(c.x)), c.expected) << c.x;
    EXPECT_EQ(text(floatToString(c.x, 12)), c.expected) << c.x;
  }
  EXPECT_EQ(text(floatToString(3.14159f, 3)), " 3.14");
  EXPECT_EQ(text(toString(3.14159f, static_cast<std::int16_t>(3))), " 3.14");
}

// A long double converts equally well to double, float or an integer, so without an overload of
// its own the call would not compile.
TEST(LongDoubleToString, IsWhatTheOutputStreamWritesAndNotAmbiguous) {
  const long double values[] = {0.0L, 0.5L, -2.5L, 8.987551787368176e16L, 1e-5L, LDBL_MAX, LDBL_TRUE_MIN};
  for (long double x : values) {
    std::ostringstream stream;
    // Each new stream needs the format imbued before the value is written, or it would use the
    // standard one.
    imbueLongDoubleFormat(stream);
    stream << x;
    EXPECT_EQ(text(toString(x)), stream.str());
    std::ostringstream precise;
    imbueLongDoubleFormat(precise);
    precise << std::setprecision(12) << x;
    EXPECT_EQ(text(toString(x, static_cast<std::int16_t>(12))), precise.str());
  }
  // Beyond a double's range, still the long double's own value.
  EXPECT_EQ(text(toString(LDBL_MAX)).find("inf"), std::string::npos);
}

// Integers get no leading blank, unlike the floating-point texts. The lowest value of each width
// matters because its magnitude does not fit the same signed type.
TEST(IntegerToString, EveryWidth) {
  EXPECT_EQ(text(intToString(-32768)), "-32768");
  EXPECT_EQ(text(intToString(32767)), "32767");
  EXPECT_EQ(text(intToString(0)), "0");
  EXPECT_EQ(text(toString(static_cast<std::int16_t>(-5))), "-5");
  // Written as a subtraction because 2147483648 does not fit a 32-bit int.
  EXPECT_EQ(text(longToString(-2147483647 - 1)), "-2147483648");
  EXPECT_EQ(text(longToString(2147483647)), "2147483647");
  EXPECT_EQ(text(longToString(1000000)), "1000000");
  EXPECT_EQ(text(toString(static_cast<std::int32_t>(-70000))), "-70000");
}

// Exact ties go away from zero, so 0.125 gives $0.13 where doubleToString with two digits gives
// 0.12. 1.005 and 2.675 are no ties: their doubles lie just below and round down. A negative
// amount keeps its minus even when it rounds to zero, but negative zero has none. 21474836.47 and
// 21474836.48 lie on both sides of the largest 32-bit count of cents.
TEST(MoneyString, DollarsAndCents) {
  const struct {
    double x;
    const char* expected;
  } cases[] = {
      {0, "$0.00"},          {0.004, "$0.00"},        {0.005, "$0.01"},
      {12.345, "$12.35"},    {-0.001, "-$0.00"},      {-3.5, "-$3.50"},
      {1234567.891, "$1234567.89"},                   {0.125, "$0.13"},
      {1.005, "$1.00"},      {2.675, "$2.67"},        {21474836.47, "$21474836.47"},
      {21474836.48, "$21474836.48"},                  {1e10, "$10000000000.00"},
      {-1e10, "-$10000000000.00"},                    {92233720368547.75, "$92233720368547.75"},
      {1e17, "$100000000000000000.00"},               {HUGE_VAL, "$inf"},
      {-HUGE_VAL, "-$inf"},  {std::nan(""), "$nan"},  {-0.0, "$0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(moneyString(c.x)), c.expected) << c.x;
  // The largest amounts keep all their digits.
  const std::string largest = text(moneyString(-1.7976931348623157e308));
  // The minus and dollar sign, 309 whole digits, then the point and two cents.
  EXPECT_EQ(largest.size(), 2u + 309u + 3u);
  EXPECT_EQ(largest.substr(0, 8), "-$179769");
  EXPECT_EQ(largest.substr(largest.size() - 3), ".00");
}

TEST(CaseConversion, LettersOnly) {
  EXPECT_EQ(text(toUpper(String("abc-XYZ 123"))), "ABC-XYZ 123");
  EXPECT_EQ(text(toLower(String("Hello, World"))), "hello, world");
  // The characters next to the letter ranges (` and {, @ and [) and bytes from 0x80 up must come
  // through unchanged.
  EXPECT_EQ(text(toUpper(String("`az{@AZ[\x80\xe9\xff"))), "`AZ{@AZ[\x80\xe9\xff");
  EXPECT_EQ(text(toLower(String("`az{@AZ[\x80\xc9\xff"))), "`az{@az[\x80\xc9\xff");
  EXPECT_EQ(text(toUpper(String(""))), "");
  const std::string longText(300, 'q');
  // The result of a conversion ends at 256 characters.
  EXPECT_EQ(text(toUpper(String(longText.c_str()))), std::string(256, 'Q'));
  EXPECT_EQ(text(toLower(String(std::string(300, 'Q').c_str()))), std::string(256, 'q'));
}

TEST(DigitGenerators, DefinedCases) {
  // Starting values no case expects, so that an output left unwritten is noticed.
  std::int16_t point = 99, negative = 99;
  EXPECT_EQ(text(significantDigits(0.0, 3, point, negative)), "000");
  EXPECT_EQ(point, 1);
  EXPECT_EQ(negative, 0);
  EXPECT_EQ(text(significantDigits(-0.0, 3, point, negative)), "000");
  EXPECT_EQ(negative, 1);
  // The carry to 1000 moves point to 4 but the count of digits stays 3; fixedDigits, which keeps
  // places instead, grows to seven digits below.
  EXPECT_EQ(text(significantDigits(999.9996, 3, point, negative)), "100");
  EXPECT_EQ(point, 4);
  EXPECT_EQ(text(significantDigits(-0.00123456, 2, point, negative)), "12");
  EXPECT_EQ(point, -2);
  EXPECT_EQ(negative, 1);
  EXPECT_EQ(text(significantDigits(7.0, 0, point, negative)), "7");
  EXPECT_EQ(text(fixedDigits(999.9996, 3, point, negative)), "1000000");
  EXPECT_EQ(point, 4);
  EXPECT_EQ(text(fixedDigits(0.05, 1, point, negative)), "1");
  EXPECT_EQ(point, 0);
  // A value that rounds to nothing gives no digits and point at minus the count of places, whereas
  // a true zero gives "000" for two places.
  EXPECT_EQ(text(fixedDigits(0.001, 1, point, negative)), "");
  EXPECT_EQ(point, -1);
  EXPECT_EQ(text(fixedDigits(0.0, 2, point, negative)), "000");
  EXPECT_EQ(point, 1);
  EXPECT_EQ(text(fixedDigits(0.001, 5, point, negative)), "100");
  EXPECT_EQ(point, -2);
  EXPECT_EQ(text(fixedDigits(2.5, 0, point, negative)), "2");  // a tie, to even
  // A negative count acts as 0 and does not round to tens or thousands.
  EXPECT_EQ(text(fixedDigits(2.5, -3, point, negative)), "2");
  EXPECT_EQ(text(fixedDigits(3.5, 0, point, negative)), "4");
  EXPECT_EQ(text(fixedDigits(0.5, 0, point, negative)), "");
  EXPECT_EQ(point, 0);
  EXPECT_EQ(text(fixedDigits(1.5, 0, point, negative)), "2");
  EXPECT_EQ(text(fixedDigits(9.96, 1, point, negative)), "100");
  EXPECT_EQ(point, 2);
  EXPECT_EQ(text(significantDigits(HUGE_VAL, 5, point, negative)), "");
  EXPECT_EQ(point, 0);
  EXPECT_EQ(text(fixedDigits(-HUGE_VAL, 5, point, negative)), "");
  EXPECT_EQ(negative, 1);
  EXPECT_EQ(text(fixedDigits(std::nan(""), 5, point, negative)), "");
}

// The C library's %e and %f conversions are exact (glibc): the generators must agree with
// them digit for digit, over random doubles of every magnitude and the digit counts that
// matter, including the exact ties k + 1/2 at small digit counts.
std::string referenceSignificant(double a, int n, int& point) {
  // The text must fit, since the loop below stops only at the 'e'; 800 digits take about 806
  // characters.
  char buffer[1200];
  std::snprintf(buffer, sizeof buffer, "%.*e", n - 1, a);
  std::string digits;
  const char* c = buffer;
  for (; *c != 'e'; ++c) {
    if (*c != '.') digits += *c;
  }
  // 1.23e+07 gives the digits "123" and point 8, the generators' 0.ddd convention.
  point = std::atoi(c + 1) + 1;
  return digits;
}

std::string referenceFixed(double a, int n, int& point) {
  // Room for the 309 whole digits of the largest double, the point, n places and the final null.
  std::vector<char> buffer(400 + static_cast<std::size_t>(n));
  std::snprintf(buffer.data(), buffer.size(), "%.*f", n, a);
  std::string all;
  for (const char* c = buffer.data(); *c; ++c) {
    if (*c != '.') all += *c;
  }
  // Leading zeros are dropped as fixedDigits does: 0.001 to 5 places is 0.00100, which leaves
  // "100" and point 3 - 5 = -2. Zero itself must not be passed, as fixedDigits writes its zeros
  // out.
  const std::size_t first = all.find_first_not_of('0');
  const std::string digits = first == std::string::npos ? "" : all.substr(first);
  point = static_cast<int>(digits.size()) - n;
  if (digits.empty()) point = -n;
  return digits;
}

// Random bits taken as a double spread the values over all binary exponents; infinities, NaNs and
// zeros are drawn again.
double randomDouble(std::mt19937_64& random) {
  for (;;) {
    const std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x) && x != 0) return std::fabs(x);
  }
}

TEST(DigitGenerators, AgreeWithTheExactCLibraryConversions) {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> moderate(-20, 25);
  for (int i = 0; i < 60000; ++i) {
    // Half of the values over the whole range of bits, half of ordinary magnitudes.
    double a = i % 2 ? randomDouble(random) : std::pow(10.0, moderate(random));
    // Below 1e15 the eighths are exact in a double: 2.3 becomes 2.25 + 0.5 = 2.75, a tie at one
    // place.
    if (i % 7 == 0 && a < 1e15) a = std::floor(a * 8) / 8 + 0.5;  // ties at small digit counts
    const int n = 1 + static_cast<int>(random() % (i % 50 == 0 ? 40 : 17));
    std::int16_t point = 0, negative = 0;
    int expectedPoint = 0;
    const std::string significant = text(significantDigits(a, static_cast<std::int16_t>(n), point, negative));
    ASSERT_EQ(significant, referenceSignificant(a, n, expectedPoint)) << a << " n=" << n;
    // Compared in a separate statement, after both calls have written their points.
    ASSERT_EQ(point, expectedPoint) << a << " n=" << n;
    if (a < 1e30) {
      const int places = i % 5 == 0 ? n - 1 : n;  // no places at all now and then
      const std::string fixed = text(fixedDigits(a, static_cast<std::int16_t>(places), point, negative));
      ASSERT_EQ(fixed, referenceFixed(a, places, expectedPoint)) << a << " places=" << places;
      ASSERT_EQ(point, expectedPoint) << a << " places=" << places;
    }
  }
}

TEST(DigitGenerators, LongDigitCountsAndExtremes) {
  std::int16_t point = 0, negative = 0;
  int expectedPoint = 0;
  const double denormal = 5e-324;
  // 5e-324 is 2^-1074, with 751 significant digits, so 800 digits run past its end into zeros.
  EXPECT_EQ(text(significantDigits(denormal, 800, point, negative)),
            referenceSignificant(denormal, 800, expectedPoint));
  EXPECT_EQ(point, expectedPoint);
  EXPECT_EQ(text(fixedDigits(denormal, 1100, point, negative)), referenceFixed(denormal, 1100, expectedPoint));
  EXPECT_EQ(point, expectedPoint);
  // The reference asks for 1100 places, not 30000: fixedDigits stops there.
  EXPECT_EQ(text(fixedDigits(1.7976931348623157e308, 30000, point, negative)),
            referenceFixed(1.7976931348623157e308, 1100, expectedPoint));
  EXPECT_EQ(point, expectedPoint);
}

}  // namespace
}  // namespace brivel
