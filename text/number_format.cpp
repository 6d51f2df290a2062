#include "text/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace brivel {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr int kMostSignificant = 800;
constexpr int kMostPlaces = 1100;
// Room for the longest digit text: 309 integer digits and 1100 places, or 800 digits
// with their exponent, as the standard conversion writes them.
constexpr int kDigitRoom = 1536;

// A digit text as the generators build it: the digits, terminated, and the point.
struct Digits {
  char text[kDigitRoom];
  int count = 0;
  int point = 0;
};

constexpr u64 kPowersOfTen[] = {1ull,
                                10ull,
                                100ull,
                                1000ull,
                                10000ull,
                                100000ull,
                                1000000ull,
                                10000000ull,
                                100000000ull,
                                1000000000ull,
                                10000000000ull,
                                100000000000ull,
                                1000000000000ull,
                                10000000000000ull,
                                100000000000000ull,
                                1000000000000000ull,
                                10000000000000000ull,
                                100000000000000000ull,
                                1000000000000000000ull,
                                10000000000000000000ull};

// 10^0 .. 10^16 as doubles, all exact: the bound of the fixed form for each digit count.
constexpr double kFixedFormBounds[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

// The lower bound of the fixed form: the double nearest to 0.1.
constexpr double kFixedFormLow = 0.1;

constexpr int kMostExactPowerOfFive = 32;

constexpr u128 powerOfFive(int q) {
  u128 power = 1;
  for (int i = 0; i < q; ++i) power *= 5;
  return power;
}

int bitLength(u128 v) {
  const u64 high = static_cast<u64>(v >> 64), low = static_cast<u64>(v);
  if (high) return 128 - __builtin_clzll(high);
  return low ? 64 - __builtin_clzll(low) : 0;
}

// Two counts of a x 10^q (a > 0): cut toward zero, and rounded to nearest with ties to
// even. Exact integer arithmetic in 128 bits; false when the numbers would not fit, and
// the caller then takes the standard (exact but slower) conversion.
struct Scaled {
  u128 truncated = 0;
  u128 rounded = 0;
};

// numerator / divisor, both exact.
Scaled divideRounded(u128 numerator, u128 divisor) {
  Scaled s;
  s.truncated = numerator / divisor;
  const u128 twiceRemainder = (numerator - s.truncated * divisor) * 2;
  const bool up = twiceRemainder > divisor || (twiceRemainder == divisor && (s.truncated & 1));
  s.rounded = s.truncated + (up ? 1 : 0);
  return s;
}

bool scaleExactly(double a, int q, Scaled& out) {
  int exponent = 0;
  const double fraction = std::frexp(a, &exponent);
  const u64 mantissa = static_cast<u64>(std::ldexp(fraction, 53));
  const int binary = exponent - 53;  // a = mantissa x 2^binary
  if (q >= 0) {
    if (q > kMostExactPowerOfFive) return false;
    const u128 product = static_cast<u128>(mantissa) * powerOfFive(q);
    const int shift = binary + q;
    if (shift >= 0) {
      if (bitLength(product) + shift > 127) return false;
      out.truncated = out.rounded = product << shift;
      return true;
    }
    if (-shift > 126) return false;
    out = divideRounded(product, static_cast<u128>(1) << -shift);
    return true;
  }
  if (-q > kMostExactPowerOfFive) return false;
  const u128 five = powerOfFive(-q);
  const int shift = binary + q;  // a x 10^q = mantissa x 2^shift / 5^-q
  if (shift >= 0) {
    if (bitLength(mantissa) + shift > 126) return false;
    out = divideRounded(static_cast<u128>(mantissa) << shift, five);
    return true;
  }
  if (bitLength(five) - shift > 126) return false;
  out = divideRounded(mantissa, five << -shift);
  return true;
}

// Writes value as exactly width decimal digits (leading zeros included) at out.
void writeDigits(u64 value, int width, char* out) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

int decimalWidth(u64 value) {
  int width = 1;
  while (width < 20 && value >= kPowersOfTen[width]) ++width;
  return width;
}

// Writes a count below 10^38 in decimal; false for a larger one.
bool writeCount(u128 value, Digits& out) {
  const u64 chunk = kPowersOfTen[19];
  if (value >> 64 == 0) {
    const u64 v = static_cast<u64>(value);
    out.count = decimalWidth(v);
    writeDigits(v, out.count, out.text);
  } else {
    const u128 high = value / chunk;
    if (high >= chunk) return false;
    const int width = decimalWidth(static_cast<u64>(high));
    writeDigits(static_cast<u64>(high), width, out.text);
    writeDigits(static_cast<u64>(value - high * chunk), 19, out.text + width);
    out.count = width + 19;
  }
  out.text[out.count] = '\0';
  return true;
}

// floor(log10(a)) + 1 or one off it, from the binary exponent alone.
int estimatePoint(double a) {
  int exponent = 0;
  std::frexp(a, &exponent);
  return (((exponent - 1) * 78913) >> 18) + 1;
}

bool significantFast(double a, int n, Digits& out) {
  if (n > 19) return false;
  int point = estimatePoint(a);
  Scaled s;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 3 || !scaleExactly(a, n - point, s)) return false;
    if (s.truncated >= kPowersOfTen[n]) {
      ++point;
    } else if (s.truncated < kPowersOfTen[n - 1]) {
      --point;
    } else {
      break;
    }
  }
  if (s.rounded == kPowersOfTen[n]) {  // 9.99... rounded up to 10.0...
    s.rounded = kPowersOfTen[n - 1];
    ++point;
  }
  writeDigits(static_cast<u64>(s.rounded), n, out.text);
  out.count = n;
  out.text[n] = '\0';
  out.point = point;
  return true;
}

bool fixedFast(double a, int n, Digits& out) {
  Scaled s;
  if (!scaleExactly(a, n, s)) return false;
  if (s.rounded == 0) {
    out.count = 0;
    out.text[0] = '\0';
    out.point = -n;
    return true;
  }
  if (!writeCount(s.rounded, out)) return false;
  out.point = out.count - n;
  return true;
}

// The standard conversion with a precision is exact too: it covers what the 128-bit
// arithmetic cannot (very large and very small magnitudes, long digit counts).
void significantStandard(double a, int n, Digits& out) {
  char text[kDigitRoom];
  const auto result = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, n - 1);
  const char* c = text;
  out.count = 0;
  for (; c < result.ptr && *c != 'e'; ++c) {
    if (*c != '.') out.text[out.count++] = *c;
  }
  out.text[out.count] = '\0';
  int exponent = 0;
  const char* start = c + 1;
  if (*start == '+') ++start;
  std::from_chars(start, result.ptr, exponent);
  out.point = exponent + 1;
}

void fixedStandard(double a, int n, Digits& out) {
  char text[kDigitRoom];
  const auto result = std::to_chars(text, text + sizeof text, a, std::chars_format::fixed, n);
  int all = 0, leadingZeros = 0;
  out.count = 0;
  for (const char* c = text; c < result.ptr; ++c) {
    if (*c == '.') continue;
    ++all;
    if (out.count == 0 && *c == '0') {
      ++leadingZeros;
    } else {
      out.text[out.count++] = *c;
    }
  }
  out.text[out.count] = '\0';
  out.point = out.count == 0 ? -n : all - leadingZeros - n;
}

void zeros(int count, Digits& out) {
  std::memset(out.text, '0', static_cast<std::size_t>(count));
  out.text[count] = '\0';
  out.count = count;
  out.point = 1;
}

// Digits of a finite x; n already held to its range.
void significantInto(double x, int n, Digits& out) {
  const double a = std::fabs(x);
  if (a == 0.0) return zeros(n, out);
  if (!significantFast(a, n, out)) significantStandard(a, n, out);
}

void fixedInto(double x, int n, Digits& out) {
  const double a = std::fabs(x);
  if (a == 0.0) return zeros(n + 1, out);
  if (!fixedFast(a, n, out)) fixedStandard(a, n, out);
}

int heldTo(int n, int low, int high) { return n < low ? low : (n > high ? high : n); }

String generated(double x, const Digits& digits, std::int16_t& point, std::int16_t& negative) {
  point = static_cast<std::int16_t>(digits.point);
  negative = std::signbit(x) ? 1 : 0;
  return String(digits.text);
}

// A text under construction in a fixed buffer, long enough for every number text here.
struct TextBuilder {
  char text[64];
  int length = 0;

  void put(char c) { text[length++] = c; }
  void put(const char* from, int count) {
    std::memcpy(text + length, from, static_cast<std::size_t>(count));
    length += count;
  }
  void putUnsigned(u64 value) {
    const int width = decimalWidth(value);
    writeDigits(value, width, text + length);
    length += width;
  }
  String done() {
    text[length] = '\0';
    return String(text);
  }
};

String exponentialForm(double x, int n) {
  Digits d;
  significantInto(x, n, d);
  TextBuilder t;
  t.put(std::signbit(x) ? '-' : ' ');
  t.put(d.text[0]);
  t.put('.');
  t.put(d.text + 1, n - 1);
  t.put('e');
  const int exponent = d.point - 1;
  t.put(exponent >= 0 ? '+' : '-');
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) t.put('0');
  t.putUnsigned(static_cast<u64>(magnitude));
  return t.done();
}

// The first n digits of d, as integer part and fraction; trailing zeros of the fraction
// dropped down to one digit.
String fixedForm(double x, int n) {
  Digits d;
  fixedInto(x, n, d);
  TextBuilder t;
  t.put(std::signbit(x) ? '-' : ' ');
  const int point = d.point;
  if (point <= 0) {
    t.put('0');
  } else {
    t.put(d.text, point);
  }
  t.put('.');
  if (point >= n) {
    t.put('0');
  } else {
    t.put(d.text + point, n - point);
  }
  while (t.text[t.length - 1] == '0' && t.text[t.length - 2] != '.') --t.length;
  return t.done();
}

String signedCount(bool negative, u64 magnitude) {
  TextBuilder t;
  if (negative) t.put('-');
  t.putUnsigned(magnitude);
  return t.done();
}

String convertedCase(String s, char from, char to, int shift) {
  char text[MAX_JOINED_LENGTH + 1];
  int length = 0;
  for (const char* c = s.chars(); *c != '\0' && length < MAX_JOINED_LENGTH; ++c) {
    text[length++] = static_cast<char>(*c >= from && *c <= to ? *c + shift : *c);
  }
  text[length] = '\0';
  return String(text);
}

// 2^63 cents: from here on the count no longer fits a signed 64-bit integer.
constexpr long double kMostCents = 9223372036854775808.0L;

// The amount with its prefix ("$" or "-$"), written in one buffer: a join would cut the
// longest amounts (309 digits) at 256 characters.
String moneyText(double x, const char* prefix) {
  const int prefixLength = static_cast<int>(std::strlen(prefix));
  const long double cents = std::fabs(static_cast<long double>(x)) * 100.0L + 0.5L;
  if (cents < kMostCents) {
    const u64 count = static_cast<u64>(cents);
    TextBuilder t;
    t.put(prefix, prefixLength);
    t.putUnsigned(count / 100);
    t.put('.');
    t.put(static_cast<char>('0' + count / 10 % 10));
    t.put(static_cast<char>('0' + count % 10));
    return t.done();
  }
  // |x| is at least 9.2e16, beyond 2^53: a whole number of dollars, written exactly.
  char text[400];
  std::memcpy(text, prefix, static_cast<std::size_t>(prefixLength));
  const auto result =
      std::to_chars(text + prefixLength, text + sizeof text - 4, std::fabs(x), std::chars_format::fixed, 0);
  std::memcpy(result.ptr, ".00", 4);
  return String(text);
}

}  // namespace

String toUpper(String s) { return convertedCase(s, 'a', 'z', -32); }
String toLower(String s) { return convertedCase(s, 'A', 'Z', 32); }

String intToString(std::int16_t value) { return longToString(value); }

String longToString(std::int32_t value) {
  const bool negative = value < 0;
  const u64 magnitude = negative ? 0ull - static_cast<u64>(static_cast<std::int64_t>(value))
                                 : static_cast<u64>(value);
  return signedCount(negative, magnitude);
}

String doubleToString(double x) { return doubleToString(x, DOUBLE_DIGITS); }

String doubleToString(double x, std::int16_t n) {
  const int digits = heldTo(n, 1, DOUBLE_DIGITS);
  if (std::isnan(x)) return String(" nan");
  if (std::isinf(x)) return String(x < 0 ? "-inf" : " inf");
  const double a = std::fabs(x);
  if (a < kFixedFormLow || a >= kFixedFormBounds[digits]) return exponentialForm(x, digits);
  return fixedForm(x, digits);
}

String floatToString(float x) { return doubleToString(static_cast<double>(x), FLOAT_DIGITS); }

String floatToString(float x, std::int16_t n) {
  return doubleToString(static_cast<double>(x), static_cast<std::int16_t>(heldTo(n, 1, FLOAT_DIGITS)));
}

String moneyString(double x) {
  if (std::isnan(x)) return String("$nan");
  if (std::isinf(x)) return String(x < 0 ? "-$inf" : "$inf");
  return moneyText(x, x < 0 ? "-$" : "$");
}

String toString(std::int16_t value) { return intToString(value); }
String toString(std::int32_t value) { return longToString(value); }
String toString(float x) { return floatToString(x); }
String toString(double x) { return doubleToString(x); }
String toString(float x, std::int16_t n) { return floatToString(x, n); }
String toString(double x, std::int16_t n) { return doubleToString(x, n); }

String significantDigits(double x, std::int16_t n, std::int16_t& point, std::int16_t& negative) {
  Digits digits;
  if (std::isfinite(x)) significantInto(x, heldTo(n, 1, kMostSignificant), digits);
  else digits.text[0] = '\0';
  return generated(x, digits, point, negative);
}

String fixedDigits(double x, std::int16_t n, std::int16_t& point, std::int16_t& negative) {
  Digits digits;
  if (std::isfinite(x)) fixedInto(x, heldTo(n, 0, kMostPlaces), digits);
  else digits.text[0] = '\0';
  return generated(x, digits, point, negative);
}

}  // namespace brivel
