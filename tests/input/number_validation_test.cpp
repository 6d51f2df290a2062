/*
 * Checks validateInteger, validateReal and digitValue against tables of entry texts. The
 * validators deliver a value and a code: 0 for an accepted number, a positive code for the
 * position of the character at fault, a negative one for the position where a number is missing,
 * and ENTRY_EMPTY for a text that is empty or all spaces. Positions count from 1. The type of the
 * value variable selects the overload, and outputs are often preset to a wrong value so that one
 * left unwritten shows.
 */
#include <brivel/input/number_validation.h>

#include <gtest/gtest.h>

#include "support/double_bits.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace brivel {
namespace {

struct IntegerCase {
  const char* text;
  std::int16_t code;
  std::int32_t value;  // checked only when the code is 0
};

// Spaces are skipped wherever they stand, so "1 2 3" is 123, but a tab is a fault. A missing
// number is reported just after the last character that is not a space: "  +   " has its sign at
// position 3 and gives -4. Values too large wrap modulo 2^32 with code 0: 4294967297 is 2^32 + 1
// and gives 1.
const std::vector<IntegerCase> kIntegerCases = {
    {"", ENTRY_EMPTY, 0},
    {"   ", ENTRY_EMPTY, 0},
    {"42", 0, 42},
    {"  -17  ", 0, -17},
    {"+5", 0, 5},
    {" - 5", 0, -5},
    {"1 2 3", 0, 123},
    {"0", 0, 0},
    {"-0", 0, 0},
    {"-", -2, 0},
    {"+", -2, 0},
    {"- ", -2, 0},
    {"   -", -5, 0},
    {"  +   ", -4, 0},
    {"a", 1, 0},
    {"12a", 3, 0},
    {"--5", 2, 0},
    {"+-5", 2, 0},
    {"-+5", 2, 0},
    {"5-", 2, 0},
    {"1.5", 2, 0},
    {"\t5", 1, 0},
    {"5\t", 2, 0},
    {"1e3", 2, 0},
    {"\xb5", 1, 0},
    {"2147483647", 0, 2147483647},
    {"-2147483648", 0, std::numeric_limits<std::int32_t>::min()},
    {"2147483648", 0, std::numeric_limits<std::int32_t>::min()},
    {"4294967297", 0, 1},
    {"-4294967295", 0, 1},
};

TEST(ValidateInteger, CodesAndValuesOfTheTable) {
  for (const IntegerCase& c : kIntegerCases) {
    // Neither preset is an expected result, so an output the call did not write fails the
    // comparison.
    std::int32_t value = 12345;
    std::int16_t code = 77;
    validateInteger(String(c.text), value, code);
    EXPECT_EQ(code, c.code) << "'" << c.text << "'";
    if (c.code == 0) {
      EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
    if (c.code == ENTRY_EMPTY) {
      EXPECT_EQ(value, 0) << "'" << c.text << "'";
    }
  }
}

TEST(ValidateInteger, ValueAfterAnErrorIsWhatWasAccumulated) {
  std::int32_t value = 0;
  std::int16_t code = 0;
  // The 'a' is the fourth character because the sign counts as a position too.
  validateInteger(String("-12a"), value, code);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(value, 12);  // the sign is applied only at the end
}

TEST(ValidateInteger, SixteenBitFormKeepsTheLowBits) {
  const struct {
    const char* text;
    // Values outside 16 bits lose their high bits and are still accepted: 40000 - 65536 is -25536,
    // and 70000 - 65536 is 4464.
    std::int16_t value;
  } cases[] = {{"40000", -25536}, {"70000", 4464}, {"65535", -1}, {"32768", -32768},
               {"-1", -1},        {"123", 123},    {"-32768", -32768}};
  for (const auto& c : cases) {
    std::int16_t value = 99;
    std::int16_t code = 99;
    validateInteger(String(c.text), value, code);
    EXPECT_EQ(code, 0) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  std::int16_t value = 99, code = 0;
  validateInteger(String("x"), value, code);
  EXPECT_EQ(code, 1);
  // The fault is the first character, so nothing was accumulated and the preset 99 is replaced by
  // 0.
  EXPECT_EQ(value, 0);
}

struct RealCase {
  const char* text;
  std::int16_t code;
  double value;  // compared bit for bit when the code is 0
};

// Digits are needed on at least one side of the point, so "5." and ".5" pass while "." lacks a
// number. An exponent letter before any digit is a fault at its own position, as in ".E5" with
// code 2, but one with no digits after it means a missing number: "12e" gives -4. Leading zeros in
// an exponent do not count towards its size.
const std::vector<RealCase> kRealCases = {
    {"", ENTRY_EMPTY, 0},
    {"  ", ENTRY_EMPTY, 0},
    {"3", 0, 3},
    {"-2.5", 0, -2.5},
    {"+.5", 0, 0.5},
    {".5", 0, 0.5},
    {"5.", 0, 5},
    {"1 . 5", 0, 1.5},
    {"1e3", 0, 1000},
    {"1E 3", 0, 1000},
    {"1e+3", 0, 1000},
    {" 1E+ 3 ", 0, 1000},
    {"1.5E3", 0, 1500},
    {"5.E3", 0, 5000},
    {"2.5e-2", 0, 0.025},
    {"-0.5e1", 0, -5},
    {"-0", 0, -0.0},
    {"0e5", 0, 0.0},
    {"1e0000000000000000000000003", 0, 1000},
    {".", -2, 0},
    {". ", -2, 0},
    {"-.", -3, 0},
    {"1E", -3, 0},
    {"1E ", -3, 0},
    {"12e", -4, 0},
    {"1E-", -4, 0},
    {"1E- ", -4, 0},
    {"-", -2, 0},
    {"  - ", -4, 0},
    {"E5", 1, 0},
    {"1,5", 2, 0},
    {"-E5", 2, 0},
    {"+e3", 2, 0},
    {".E5", 2, 0},
    {"12x", 3, 0},
    {"1.2.3", 4, 0},
    {"1E+-5", 4, 0},
    {"1E5.5", 4, 0},
    {"1E5e5", 4, 0},
    {"\t1", 1, 0},
    {"1\xff", 2, 0},
};

using testing::bitsOf;

TEST(ValidateReal, CodesAndValuesOfTheTable) {
  for (const RealCase& c : kRealCases) {
    double value = 12345.0;
    std::int16_t code = 77;
    validateReal(String(c.text), value, code);
    EXPECT_EQ(code, c.code) << "'" << c.text << "'";
    if (c.code == 0) {
      // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
      EXPECT_EQ(bitsOf(value), bitsOf(c.value)) << "'" << c.text << "' gave " << value;
    }
  }
}

// Values that show the digit-by-digit arithmetic in extended precision: plain double
// steps, a correctly rounded conversion or glibc's powl would each give another double.
TEST(ValidateReal, DigitByDigitExtendedPrecisionValues) {
  // The expected values are hexadecimal literals because they name one exact double. For "0.3"
  // that is one unit in the last place above what the literal 0.3 gives.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"0.3", 0x1.3333333333334p-2},              // 3 x 0.1, just above 0.3
      {"0.0552", 0x1.c432ca57a786ep-5},           // double steps give ...786dp-5
      {"0.8915", 0x1.c872b020c49bap-1},           // double steps give 0.89150000000000007
      {"8341435432387286946", 0x1.cf0aed52e1346p+62},
      {"1303e-20", 0x1.e0b8dedbf1ba9p-57},        // powl(10, -20) is one bit off
      {"4337e43", 0x1.e631cbbf39dc4p+154},        // so is powl(10, 43)
      {"1087e70", 0x1.89bdad595ec3fp+242},        // and powl(10, 70)
      {"-0.3", -0x1.3333333333334p-2},
  };
  for (const auto& c : cases) {
    double value = 0;
    std::int16_t code = 1;
    validateReal(String(c.text), value, code);
    EXPECT_EQ(code, 0) << c.text;
    EXPECT_EQ(bitsOf(value), bitsOf(c.value)) << c.text << " gave " << value;
  }
}

// A result out of range is not an entry error: the code stays 0 and the value becomes a signed
// infinity or a signed zero. A zero mantissa stays zero whatever the exponent, so "0e99999" must
// not turn into a NaN from zero times infinity. The last two cases are subnormal and must not be
// flushed to zero.
TEST(ValidateReal, OutOfRangeResults) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1e400", HUGE_VAL},     {"-1e400", -HUGE_VAL},  {"1e-400", 0.0},
      {"-1e-400", -0.0},       {"1e99999", HUGE_VAL},  {"1e-99999", 0.0},
      {"0e99999", 0.0},        {"-0e400", -0.0},       {"1e-320", 0x0.00000000007e8p-1022},
      {"5e-324", 0x0.0000000000001p-1022},
  };
  for (const auto& c : cases) {
    double value = 0;
    std::int16_t code = 1;
    validateReal(String(c.text), value, code);
    EXPECT_EQ(code, 0) << c.text;
    EXPECT_EQ(bitsOf(value), bitsOf(c.value)) << c.text << " gave " << value;
  }
  // A whole part of 400 digits overflows; infinity then stays infinity.
  double value = 0;
  std::int16_t code = 1;
  // As written the number is 10^10, but the whole part of 10^400 has already overflowed when the
  // exponent is applied.
  validateReal(String(("1" + std::string(400, '0') + "e-390").c_str()), value, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(value, HUGE_VAL);
  // This is 10^-401, far below the smallest double, so it ends as a positive zero.
  validateReal(String(("0." + std::string(400, '0') + "1").c_str()), value, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(bitsOf(value), bitsOf(0.0));
}

TEST(ValidateReal, ValueAfterAnErrorIsWhatWasAccumulated) {
  double value = 0;
  std::int16_t code = 0;
  validateReal(String("-12x"), value, code);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(value, 12.0);  // the sign comes only at the end of the whole part
  // The fault now lies after the point, when the sign has already been applied, so the value is
  // negative, unlike the one above.
  validateReal(String("-1.5x"), value, code);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(value, -1.5);
  validateReal(String("2e5x"), value, code);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(value, 2.0);  // the exponent is not applied
}

TEST(ValidateReal, FloatFormRoundsTheDouble) {
  // The float may round to infinity though the double is finite, as for 1e39. The last two cases
  // stand on either side of the halfway point, which is about 3.40282357e38.
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"0.1", 0.1f},          {"3.14159", 3.14159f},    {"1e39", HUGE_VALF},
      {"-1e39", -HUGE_VALF},  {"1e-50", 0.0f},          {"3.4028235e38", 3.4028235e38f},
      // Between FLT_MAX and the halfway point to 2^128 the nearest float is FLT_MAX.
      {"3.40282356e38", std::numeric_limits<float>::max()}, {"3.4028236e38", HUGE_VALF},
  };
  for (const auto& c : cases) {
    float value = 0;
    std::int16_t code = 1;
    validateReal(String(c.text), value, code);
    EXPECT_EQ(code, 0) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  float value = 7;
  std::int16_t code = 0;
  // The float form also hands over what came before the fault: the 1 ahead of the comma replaces
  // the preset 7.
  validateReal(String("1,5"), value, code);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(value, 1.0f);
}

TEST(ValidateReal, VeryLongTextsKeepCodesInRange) {
  std::int16_t code = 0;
  double value = 0;
  // The number is missing at position 40002, which does not fit in the 16-bit code. It is held at
  // -32767 so that it neither wraps to a positive code nor reads as an empty entry.
  validateReal(String((std::string(40000, ' ') + "-").c_str()), value, code);
  EXPECT_EQ(code, -32767);  // not ENTRY_EMPTY
  // The 'x' at position 40001 is held at 32767 in the same way; wrapped, it would be negative and
  // look like a missing number.
  validateReal(String((std::string(40000, '1') + "x").c_str()), value, code);
  EXPECT_EQ(code, 32767);
  std::int32_t integer = 0;
  validateInteger(String(("7" + std::string(40000, ' ')).c_str()), integer, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(integer, 7);
}

TEST(DigitValue, DigitsAndEverythingElse) {
  // Positions count from 0 here. A character up to '9' gives its signed code minus 48, so a space
  // gives 32 - 48 = -16 and byte 128, read as -128, gives -176. Callers can therefore test for a
  // digit by the sign of the result alone, and not by comparing with -1.
  const String text("a7 .-+9:0\x80\xff/");
  EXPECT_EQ(digitValue(text, 0), -1);   // 'a' lies above '9'
  EXPECT_EQ(digitValue(text, 1), 7);
  EXPECT_EQ(digitValue(text, 2), -16);  // space
  EXPECT_EQ(digitValue(text, 3), -2);
  EXPECT_EQ(digitValue(text, 4), -3);
  EXPECT_EQ(digitValue(text, 5), -5);
  EXPECT_EQ(digitValue(text, 6), 9);
  EXPECT_EQ(digitValue(text, 7), -1);   // ':' is just above '9'
  EXPECT_EQ(digitValue(text, 8), 0);
  EXPECT_EQ(digitValue(text, 9), -176);  // byte 128
  EXPECT_EQ(digitValue(text, 10), -49);  // byte 255
  EXPECT_EQ(digitValue(text, 11), -1);   // '/' is just below '0'
  EXPECT_EQ(digitValue(text, 12), -1);   // past the end
  EXPECT_EQ(digitValue(text, -1), -1);
  EXPECT_EQ(digitValue(String(""), 0), -1);
}

}  // namespace
}  // namespace brivel
