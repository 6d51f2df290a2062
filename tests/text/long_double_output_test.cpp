#include <brivel/text/long_double_output.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <ostream>
#include <string>

namespace brivel {
namespace {

struct FormCase {
  long double value;
  const char* form;
};

// Shown in test listings instead of the bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.form; }

class LongDoubleForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(LongDoubleForm, MatchesTheTable) {
  EXPECT_EQ(formatLongDouble(GetParam().value), GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongDoubleForm,
    ::testing::Values(
        // Zero of either sign, and the sign of negative values.
        FormCase{0.0L, "0"}, FormCase{-0.0L, "0"}, FormCase{-1.0L, "-1"},
        FormCase{-0.0078125L, "-0.007813"},
        // Exact ties go up, in both notations (printf would round these to even).
        FormCase{0.0078125L, "0.007813"}, FormCase{100.0078125L, "100.007813"},
        FormCase{10000005.0L, "1.000001e+07"}, FormCase{12345665.0L, "1.234567e+07"},
        FormCase{1000002500.0L, "1.000003e+09"}, FormCase{-1000002500.0L, "-1.000003e+09"},
        // The calculator's energies.
        FormCase{89875514973487104.0L, "8.987551e+16"},
        FormCase{179751029946974208.0L, "1.79751e+17"}, FormCase{8987551.0L, "8987551"},
        FormCase{898755.125L, "898755.125"},
        // The choice of notation is made on the exact exponent, before rounding.
        // 0.0001L lies just above 10^-4 in the x87's format but just below it in IEEE
        // quadruple precision (aarch64's long double), which has 113 bits to come closer.
        FormCase{0.0001L, LDBL_MANT_DIG == 113 ? "1e-04" : "0.0001"}, FormCase{0.00001L, "1e-05"},
        FormCase{0.000099999999L, "1e-04"}, FormCase{9999999.5L, "9999999.5"},
        FormCase{9999999.9999996L, "10000000"}, FormCase{99999995.0L, "1e+08"},
        FormCase{1234567.0L, "1234567"}, FormCase{0.5L, "0.5"}, FormCase{1.0L, "1"},
        FormCase{0.1L, "0.1"}, FormCase{0.0000001L, "1e-07"},
        FormCase{1.0000004L, "1"}, FormCase{123.4567891L, "123.456789"},
        // The edges of the type, exponents of three and four digits.
        FormCase{1e100L, "1e+100"}, FormCase{LDBL_MAX, "1.189731e+4932"},
        FormCase{LDBL_MIN, "3.362103e-4932"},
        FormCase{std::numeric_limits<long double>::denorm_min(),
                 LDBL_MANT_DIG == 64 ? "3.6452e-4951" : LDBL_MANT_DIG == 113 ? "6.475175e-4966" : "4.940656e-324"},
        FormCase{std::numeric_limits<long double>::infinity(), "inf"},
        FormCase{-std::numeric_limits<long double>::infinity(), "-inf"},
        FormCase{std::numeric_limits<long double>::quiet_NaN(), "nan"}));

// printf's digits are exact and round to nearest; they differ from ours only at exact ties,
// which random values of 64-bit (or, where long double has them, 128-bit) mantissa
// practically never are.
std::string printfForm(long double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7Lg", value);
  return buffer;  // seven significant digits, trailing zeros removed, as ours in this range
}

TEST(LongDoubleFormTest, AgreesWithPrintfInScientificNotationAwayFromTies) {
  std::mt19937_64 random(12345);
  std::uniform_int_distribution<int> exponents(-4900, 4900);
  for (int i = 0; i < 2000; ++i) {
    long double mantissa = static_cast<long double>(random()) / 18446744073709551616.0L +
                           static_cast<long double>(random()) / 18446744073709551616.0L / 18446744073709551616.0L;
    long double value = std::ldexp(mantissa + 0.5L, exponents(random));
    if (value >= 1e-4L && value < 1e7L) continue;
    EXPECT_EQ(formatLongDouble(value), printfForm(value)) << std::setprecision(21) << value;
  }
}

TEST(LongDoubleFormTest, AgreesWithPrintfInFixedNotationAwayFromTies) {
  std::mt19937_64 random(777);
  std::uniform_real_distribution<double> logs(-4.0, 6.99);
  for (int i = 0; i < 2000; ++i) {
    long double value = std::pow(10.0L, static_cast<long double>(logs(random)));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6Lf", value);
    std::string expected = buffer;
    while (expected.back() == '0') expected.pop_back();
    if (expected.back() == '.') expected.pop_back();
    EXPECT_EQ(formatLongDouble(value), expected) << std::setprecision(21) << value;
  }
}

TEST(LongDoubleFormTest, OtherPrecisions) {
  EXPECT_EQ(formatLongDouble(3.14159265L, 2), "3.14");
  EXPECT_EQ(formatLongDouble(2.5L, 0), "3");
  EXPECT_EQ(formatLongDouble(123.0L, 1), "1.2e+02");
  EXPECT_EQ(formatLongDouble(0.0078125L, 10), "0.0078125");
  EXPECT_EQ(formatLongDouble(1.0L / 3, -1), "0.333333");
}

TEST(LongDoubleFormTest, ImbuedStreamsUseTheFormForLongDoublesOnly) {
  std::ostringstream out;
  imbueLongDoubleFormat(out);
  imbueLongDoubleFormat(out);
  out << 89875514973487104.0L << ' ' << 0.0078125 << ' ' << 10000005.0L << ' ' << -0.0L;
  EXPECT_EQ(out.str(), "8.987551e+16 0.0078125 1.000001e+07 0");
}

TEST(LongDoubleFormTest, ImbuedStreamsHonourWidthFillAndFlags) {
  std::ostringstream out;
  imbueLongDoubleFormat(out);
  out << '[' << std::setw(8) << 1.5L << "][" << std::left << std::setw(6) << std::setfill('*')
      << -2.0L << "][" << std::internal << std::setw(6) << -2.0L << ']';
  out << std::setfill(' ') << std::right << std::showpos << std::uppercase << 1e10L << ' '
      << std::noshowpos << std::nouppercase << std::fixed << std::setprecision(2) << 1.0L;
  EXPECT_EQ(out.str(), "[     1.5][-2****][-****2]+1E+10 1.00");
}

}  // namespace
}  // namespace brivel
