// The long double form as it was computed before the 128-bit short path: big integers for
// every value (the library's own, text/exact_binary.h, which its long path still uses).
// Kept as the reference that the differential test and the benchmark compare the
// library's formatLongDouble with; the digits must be the same for every value.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include <brivel/text/long_double_output.h>

#include "text/exact_binary.h"

namespace brivel::reference {
namespace detail {

using exact_binary::BinaryValue;
using exact_binary::binaryValueOf;
using exact_binary::decimalExponent;
using exact_binary::roundedDigits;

inline void removeTrailingZeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

inline std::string fixedForm(BinaryValue value, int precision) {
  std::string digits = roundedDigits(value, -precision);
  auto places = static_cast<std::size_t>(precision);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string text = digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places);
  removeTrailingZeros(text);
  return text;
}

inline std::string scientificForm(BinaryValue value, int exponent, int precision) {
  std::string digits = roundedDigits(value, exponent - precision);
  if (digits.size() > static_cast<std::size_t>(precision) + 1) {  // the mantissa reached 10
    digits.pop_back();
    ++exponent;
  }
  std::string text = digits.substr(0, 1) + "." + digits.substr(1);
  removeTrailingZeros(text);
  std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
  if (power.size() < 2) power.insert(0, 1, '0');
  return text + (exponent < 0 ? "e-" : "e+") + power;
}

// The form of a magnitude; NaN never comes here, formatLongDouble answers it first.
inline std::string magnitudeForm(long double magnitude, int precision) {
  if (std::isinf(magnitude)) return "inf";
  if (magnitude == 0) return "0";
  BinaryValue value = binaryValueOf(magnitude);
  int exponent = decimalExponent(value, magnitude);
  if (exponent >= -4 && exponent <= precision) return fixedForm(value, precision);
  return scientificForm(value, exponent, precision);
}

}  // namespace detail

inline std::string formatLongDouble(long double value, int precision) {
  if (precision < 0) precision = 6;
  precision = std::min(precision, MAX_LONG_DOUBLE_PRECISION);
  if (std::isnan(value)) return "nan";
  std::string form = detail::magnitudeForm(std::fabs(value), precision);
  if (std::signbit(value) && form != "0") form.insert(0, 1, '-');
  return form;
}

}  // namespace brivel::reference
