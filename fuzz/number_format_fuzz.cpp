// Fuzzes the formatters. The first 8 bytes are a double (any bits: infinities, NaNs and
// subnormals included), the next 2 a digit count, the rest a text. Checked: the digit
// generators agree with the C library's exact %e and %f conversions; doubleToString and
// floatToString write a sign place and a number that validateReal accepts, close to the
// value; moneyString has the shape [-]$digits.dd; the case conversions and the integer
// texts agree with the C library.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include <brivel/input/number_validation.h>
#include <brivel/text/number_format.h>

namespace brivel {
namespace {

using fuzzing::check;

std::string describe(double x, int n) {
  char text[64];
  // %a prints the binary value without rounding, so a finite double in a failure message can be
  // read back exactly.
  std::snprintf(text, sizeof text, "%a n=%d", x, n);
  return text;
}

void checkGenerators(double x, int n) {
  const std::string what = describe(x, n);
  std::int16_t point = 0, negative = 0;
  const String significant = significantDigits(x, static_cast<std::int16_t>(n), point, negative);
  // signbit also sees the sign of -0.0 and of a NaN, which x < 0 would miss.
  check(negative == (std::signbit(x) ? 1 : 0), "sign flag is the sign bit", what);
  if (!std::isfinite(x)) {
    check(significant == "" && point == 0, "no digits for infinity and NaN", what);
    return;
  }
  // The digit count is held to 1..800: n = -5 expects one digit, n = 2000 expects 800.
  const int digits = n < 1 ? 1 : (n > 800 ? 800 : n);
  // The longest text is the %f one: 309 integer digits, the point, 1100 places and the final zero
  // byte make 1411.
  std::vector<char> buffer(1600);
  std::snprintf(buffer.data(), buffer.size(), "%.*e", digits - 1, std::fabs(x));
  std::string expected;
  const char* c = buffer.data();
  for (; *c != 'e'; ++c) {
    if (*c != '.') expected += *c;
  }
  // %e counts its exponent from behind the first digit, point from in front of it: 123 prints as
  // 1.23e+02, so point is 2 + 1 = 3.
  const int expectedPoint = x == 0 ? 1 : std::atoi(c + 1) + 1;
  check(expected == significant.chars() && point == expectedPoint, "significantDigits is %e", what);

  const int places = n < 0 ? 0 : (n > 1100 ? 1100 : n);
  const String fixed = fixedDigits(x, static_cast<std::int16_t>(n), point, negative);
  std::snprintf(buffer.data(), buffer.size(), "%.*f", places, std::fabs(x));
  std::string all;
  for (c = buffer.data(); *c; ++c) {
    if (*c != '.') all += *c;
  }
  // fixedDigits returns no leading zeros for a nonzero value. 0.05 with 3 places prints as 0.050,
  // leaving "50" and point 2 - 3 = -1.
  const std::size_t first = all.find_first_not_of('0');
  if (x == 0) {
    check(fixed == std::string(static_cast<std::size_t>(places) + 1, '0').c_str() && point == 1, "fixedDigits of zero", what);
  } else if (first == std::string::npos) {
    // A nonzero value can vanish in the rounding: 0.001 with 2 places gives no digits and point
    // -2, whereas a true zero gives "000" and point 1.
    check(fixed == "" && point == -places, "fixedDigits rounding to zero", what);
  } else {
    const std::string digitsOnly = all.substr(first);
    check(digitsOnly == fixed.chars() && point == static_cast<int>(digitsOnly.size()) - places, "fixedDigits is %f", what);
  }
}

void checkNumberText(const String& text, double x, int digits, const std::string& what) {
  const std::string t = text.chars();
  // NaN is settled before the sign place is checked, because its text starts with a space even
  // when its sign bit is set.
  if (std::isnan(x)) {
    check(t == " nan", "NaN text", what);
    return;
  }
  check(t[0] == (std::signbit(x) ? '-' : ' '), "sign place", what);
  if (std::isinf(x)) {
    check(t.substr(1) == "inf", "infinity text", what);
    return;
  }
  double value = 0;
  // Starts at 1 so that a validateReal that never set the code would fail the check.
  std::int16_t code = 1;
  validateReal(text, value, code);
  check(code == 0, "formatted number validates", what + " '" + t + "'");
  const double a = std::fabs(x);
  // Outside this range closeness is not checked: subnormals have fewer significant bits, and
  // rounding up near the top can pass the largest double, as 1.797e308 does at two digits
  // (1.8e308).
  if (a > 1e-290 && a < 1e308) {
    // Allows about one unit in the last digit at its coarsest: 3 digits give 1.01e-2 of the value.
    // From 16 digits on, the reader's own rounding matters more, hence the fixed 1e-14.
    const double tolerance = (digits >= 16 ? 1e-14 : 1.01 * std::pow(10.0, 1 - digits)) * a;
    check(std::fabs(value - x) <= tolerance, "formatted number reads back close", what + " '" + t + "'");
  }
}

void checkMoney(double x) {
  const std::string t = moneyString(x).chars();
  const std::string what = describe(x, 0) + " '" + t + "'";
  // Uses x < 0, not the sign bit, so -0.0 and every NaN must start with the dollar sign itself.
  const std::size_t dollar = x < 0 ? 1 : 0;
  check(t.size() > dollar && t[dollar] == '$' && (dollar == 0 || t[0] == '-'), "money prefix", what);
  if (!std::isfinite(x)) return;
  // The shortest amount is "$0.00", five characters from the dollar sign on. Testing the size
  // first also keeps size - 3 from wrapping.
  check(t.size() >= dollar + 5 && t[t.size() - 3] == '.', "money cents", what);
  for (std::size_t i = dollar + 1; i < t.size(); ++i) {
    check(i == t.size() - 3 || std::isdigit(static_cast<unsigned char>(t[i])), "money digits", what);
  }
}

void checkText(const std::string& text) {
  const String s(text.c_str());
  const std::string upper = toUpper(s).chars(), lower = toLower(s).chars();
  const std::size_t kept = text.size() < 256 ? text.size() : 256;
  check(upper.size() == kept && lower.size() == kept, "case conversion keeps 256 characters", text);
  for (std::size_t i = 0; i < kept; ++i) {
    // toupper and tolower are undefined for negative values other than EOF, so bytes above 127
    // must go in unsigned.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    check(upper[i] == static_cast<char>(std::toupper(c)), "toUpper is the C locale's", text);
    check(lower[i] == static_cast<char>(std::tolower(c)), "toLower is the C locale's", text);
  }
}

}  // namespace
}  // namespace brivel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brivel;
  if (size < 10) return 0;
  double x;
  // memcpy takes the bits as they are, with no demand on the alignment of data.
  std::memcpy(&x, data, sizeof x);
  std::int16_t n;
  std::memcpy(&n, data + 8, sizeof n);
  checkGenerators(x, n);
  const int digits = n < 1 ? 1 : (n > DOUBLE_DIGITS ? DOUBLE_DIGITS : n);
  checkNumberText(doubleToString(x, n), x, digits, describe(x, n));
  checkNumberText(doubleToString(x), x, DOUBLE_DIGITS, describe(x, 16));
  float single;
  // The float and the 32-bit integer below reuse the double's first four bytes, so no further
  // input is needed.
  std::memcpy(&single, data, sizeof single);
  const int floatDigits = n < 1 ? 1 : (n > FLOAT_DIGITS ? FLOAT_DIGITS : n);
  checkNumberText(floatToString(single, n), single, floatDigits, describe(single, n));
  checkMoney(x);
  std::int32_t whole;
  std::memcpy(&whole, data, sizeof whole);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%d", whole);
  fuzzing::check(longToString(whole) == expected, "longToString is %d", expected);
  std::snprintf(expected, sizeof expected, "%d", n);
  fuzzing::check(intToString(n) == expected, "intToString is %d", expected);
  checkText(fuzzing::textOf(data + 10, size - 10));
  return 0;
}
