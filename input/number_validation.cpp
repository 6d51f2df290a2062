#include <brivel/input/number_validation.h>

#include <cstring>

#include "text/reading_arithmetic.h"

namespace brivel {
namespace {

using reading::digitOfChar;

// The largest magnitude a status code can carry without becoming ENTRY_EMPTY.
constexpr int kLastCode = 32767;

std::int16_t invalidAt(int index) {
  return static_cast<std::int16_t>(index + 1 < kLastCode ? index + 1 : kLastCode);
}

std::int16_t missingAt(int index) { return static_cast<std::int16_t>(-invalidAt(index)); }

// The text as the scans see it: its characters and the count of them. The validators
// read the characters in place; a String per character would only cost allocations.
struct Text {
  explicit Text(const String& s) : chars(s.chars()), length(static_cast<int>(std::strlen(s.chars()))) {}
  const char* chars;
  int length;
};

// The front part both validators share: leading spaces and one optional sign. Leaves i at
// the first character after them. Returns false, with the code set, when nothing follows.
bool readFront(const Text& t, int& i, int& sign, std::int16_t& code) {
  i = 0;
  while (i < t.length && t.chars[i] == ' ') ++i;
  if (i == t.length) {
    code = ENTRY_EMPTY;
    return false;
  }
  sign = 1;
  if (t.chars[i] == '+') {
    ++i;
  } else if (t.chars[i] == '-') {
    sign = -1;
    ++i;
  }
  if (i == t.length) {
    code = missingAt(i);
    return false;
  }
  return true;
}

bool isExponentMark(char c) { return c == 'E' || c == 'e'; }

// The state of one validateReal scan, carried from section to section.
struct RealScan {
  const Text& t;
  double value = 0.0;
  bool digitSeen = false;
};

// The exponent, from the mark at e. A mantissa digit must come before it.
std::int16_t readExponent(RealScan& scan, int e) {
  const Text& t = scan.t;
  if (!scan.digitSeen) return invalidAt(e);
  int s = e + 1;
  while (s < t.length && t.chars[s] == ' ') ++s;
  if (s == t.length) return missingAt(e + 1);
  int exponentSign = 1;
  if (t.chars[s] == '+') {
    ++s;
  } else if (t.chars[s] == '-') {
    exponentSign = -1;
    ++s;
  }
  if (s == t.length) return missingAt(s);
  std::int16_t exponent = 0;
  bool exponentDigitSeen = false;
  for (int j = s; j < t.length; ++j) {
    if (t.chars[j] == ' ') continue;
    const int digit = digitOfChar(t.chars[j]);
    if (digit < 0) return invalidAt(j);
    exponent = reading::appendExponentDigit(exponent, digit);
    exponentDigitSeen = true;
  }
  scan.value = reading::applyExponent(scan.value, exponentSign * exponent);
  return exponentDigitSeen ? 0 : missingAt(s);
}

// The fraction, from the point at p; the value is signed already.
std::int16_t readFraction(RealScan& scan, int p, int sign) {
  const Text& t = scan.t;
  int places = 0;  // fraction digits so far
  for (int k = p + 1; k < t.length; ++k) {
    const char c = t.chars[k];
    if (c == ' ') continue;
    if (isExponentMark(c)) return readExponent(scan, k);
    const int digit = digitOfChar(c);
    if (digit < 0) return invalidAt(k);
    scan.value = reading::addFractionDigit(scan.value, digit, sign * reading::placeValue(++places));
    scan.digitSeen = true;
  }
  return scan.digitSeen ? 0 : missingAt(p + 1);
}

// The whole part, from the first character after the sign.
std::int16_t readWhole(RealScan& scan, int i, int sign) {
  const Text& t = scan.t;
  for (int j = i; j < t.length; ++j) {
    const char c = t.chars[j];
    if (c == ' ') continue;
    if (c == '.') {
      scan.value *= sign;
      return readFraction(scan, j, sign);
    }
    if (isExponentMark(c)) {
      scan.value *= sign;
      return readExponent(scan, j);
    }
    const int digit = digitOfChar(c);
    if (digit < 0) return invalidAt(j);
    scan.value = reading::appendWholeDigit(scan.value, digit);
    scan.digitSeen = true;
  }
  if (!scan.digitSeen) return missingAt(i);
  scan.value *= sign;
  return 0;
}

}  // namespace

std::int16_t digitValue(String text, std::int16_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= std::strlen(text.chars())) return -1;
  return static_cast<std::int16_t>(digitOfChar(text.chars()[index]));
}

void validateInteger(const String& text, std::int32_t& value, std::int16_t& code) {
  value = 0;
  const Text t(text);
  int i = 0, sign = 1;
  if (!readFront(t, i, sign, code)) return;
  std::uint32_t accumulated = 0;  // unsigned, so that the wrap-around is defined
  bool digitSeen = false;
  for (int j = i; j < t.length; ++j) {
    if (t.chars[j] == ' ') continue;
    const int digit = digitOfChar(t.chars[j]);
    if (digit < 0) {
      value = static_cast<std::int32_t>(accumulated);
      code = invalidAt(j);
      return;
    }
    accumulated = accumulated * 10u + static_cast<std::uint32_t>(digit);
    digitSeen = true;
  }
  value = static_cast<std::int32_t>(sign < 0 ? 0u - accumulated : accumulated);
  code = digitSeen ? 0 : missingAt(i);
}

void validateInteger(const String& text, std::int16_t& value, std::int16_t& code) {
  std::int32_t wide = 0;
  validateInteger(text, wide, code);
  value = static_cast<std::int16_t>(wide);
}

void validateReal(const String& text, double& value, std::int16_t& code) {
  value = 0.0;
  const Text t(text);
  int i = 0, sign = 1;
  if (!readFront(t, i, sign, code)) return;
  RealScan scan{t};
  code = readWhole(scan, i, sign);
  value = scan.value;
}

void validateReal(const String& text, float& value, std::int16_t& code) {
  double wide = 0.0;
  validateReal(text, wide, code);
  value = roundToFloat(wide);
}

}  // namespace brivel
