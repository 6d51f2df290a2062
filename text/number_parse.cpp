// Text to number: an atol-style integer reader and the real-number reader, which take what
// they can and report no error, on the digit-by-digit arithmetic the validator shares.
#include <brivel/text/number_parse.h>

#include "text/number_parse_detail.h"
#include "text/reading_arithmetic.h"

namespace brivel {
namespace {

using reading::digitOfChar;

bool isAtolSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }

bool isExponentMark(char c) { return c == 'E' || c == 'e'; }

// One reading of a real number: the characters, read in place, and what has been built.
// The phases follow validateReal's sections and use the same arithmetic steps; where
// validateReal reports an error, a phase returns the value it has. E is the extended type.
template <class E>
struct RealReader {
  const char* chars;
  int length;
  int sign = 1;
  double value = 0.0;
  bool digitSeen = false;

  double readExponent(int e) {
    if (!digitSeen) return value;
    int s = e + 1;
    while (s < length && chars[s] == ' ') ++s;
    if (s == length) return value;
    int exponentSign = 1;
    if (chars[s] == '+') {
      ++s;
    } else if (chars[s] == '-') {
      exponentSign = -1;
      ++s;
    }
    std::int16_t exponent = 0;
    for (int j = s; j < length; ++j) {
      if (chars[j] == ' ') continue;
      const int digit = digitOfChar(chars[j]);
      // The power is applied only after the loop, so a bad character drops the whole exponent:
      // "2E3x" reads as 2, not 2000.
      if (digit < 0) return value;
      exponent = reading::appendExponentDigit(exponent, digit);
    }
    return reading::applyExponent<E>(value, exponentSign * exponent);
  }

  double readFraction(int p) {
    // The sign goes in before any fraction digit, and each place value carries it too: "-1.5" is
    // -1 + 5 x -0.1.
    value *= sign;
    int places = 0;  // fraction digits so far
    for (int k = p + 1; k < length; ++k) {
      const char c = chars[k];
      if (c == ' ') continue;
      if (isExponentMark(c)) return readExponent(k);
      const int digit = digitOfChar(c);
      if (digit < 0) return value;
      value = reading::addFractionDigit<E>(value, digit, sign * reading::placeValue(++places));
      digitSeen = true;
    }
    return value;
  }

  double readWhole(int i) {
    for (int j = i; j < length; ++j) {
      const char c = chars[j];
      // Blanks between digits are skipped, so "1 2" reads as 12; a tab ends the reading.
      if (c == ' ') continue;
      if (c == '.') return readFraction(j);
      if (isExponentMark(c)) {
        // A mark with no digit before it stands for 1, and readExponent then returns at once:
        // "-E5" reads as -1.
        if (!digitSeen) value = 1.0;
        value *= sign;
        return readExponent(j);
      }
      const int digit = digitOfChar(c);
      // "-12x" gives 12, but "-1.5x" gives -1.5, since readFraction has already applied the sign.
      if (digit < 0) return value;  // unsigned, as the reading has always given
      value = reading::appendWholeDigit<E>(value, digit);
      digitSeen = true;
    }
    return digitSeen ? sign * value : value;
  }

  double read() {
    int i = 0;
    while (i < length && chars[i] == ' ') ++i;
    if (i == length) return 0.0;
    if (chars[i] == '+') {
      ++i;
    } else if (chars[i] == '-') {
      sign = -1;
      ++i;
    }
    if (i == length) return 0.0;
    return readWhole(i);
  }
};

}  // namespace

std::int32_t stringToLong(const String& s) {
  // No length is checked: the terminating zero is neither space nor digit, so it stops both loops.
  const char* c = s.chars();
  while (isAtolSpace(*c)) ++c;
  const bool negative = *c == '-';
  if (*c == '+' || *c == '-') ++c;
  std::uint32_t value = 0;  // unsigned, so that the wrap-around is defined
  for (; *c >= '0' && *c <= '9'; ++c) value = value * 10u + static_cast<std::uint32_t>(*c - '0');
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// Keeps the low 16 bits: "70000" gives 4464.
std::int16_t stringToInt(const String& s) { return static_cast<std::int16_t>(stringToLong(s)); }

double stringToDouble(const String& s) {
  RealReader<Extended> reader{s.chars(), static_cast<int>(s.size())};
  return reader.read();
}

double stringToDoubleInSoftware(const String& s) {
  RealReader<ExtendedFloat> reader{s.chars(), static_cast<int>(s.size())};
  return reader.read();
}

float stringToFloat(const String& s) { return roundToFloat(stringToDouble(s)); }

std::int16_t toInt(const String& s) { return stringToInt(s); }
std::int32_t toLong(const String& s) { return stringToLong(s); }
float toFloat(const String& s) { return stringToFloat(s); }
double toDouble(const String& s) { return stringToDouble(s); }

// Gives -1 outside the text, but a character below '0' gives other negatives (a blank gives -16),
// so test for < 0.
std::int16_t digitAt(const String& s, std::int16_t pos) {
  if (pos < 0 || static_cast<std::size_t>(pos) >= s.size()) return -1;
  return static_cast<std::int16_t>(digitOfChar(s.chars()[pos]));
}

}  // namespace brivel
