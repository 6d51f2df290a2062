// Number to text: exact digit generation for the fixed and exponential forms, the case
// conversions and dollar amounts.
#include <brivel/text/number_format.h>
#include <brivel/text/long_double_output.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include <brivel/numeric/extended_float.h>

#include "text/wide_integer.h"

namespace brivel {
namespace {

using u64 = std::uint64_t;
using u128 = wide::U128;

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

// 5^q fits in 128 bits up to q = 55; a 53-bit mantissa times 5^q fits up to q = 32.
constexpr int kMostPowerOfFive = wide::MAX_POWER_OF_FIVE;
constexpr int kMostExactPowerOfFive = 32;

u128 powerOfFive(int q) { return wide::FIVES.value[q]; }

using wide::bitLength;

// A positive finite double as mantissa x 2^binary, read from its bits.
struct Binary {
  u64 mantissa;
  int binary;
};

Binary decompose(double a) {
  u64 bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);
  const u64 fraction = bits & ((1ull << 52) - 1);
  if (biased == 0) return {fraction, -1074};  // subnormal
  return {fraction | (1ull << 52), biased - 1075};
}

// Two counts of a x 10^q (a > 0): cut toward zero, and rounded to nearest with ties to
// even. Exact integer arithmetic in 128 bits; false when the numbers would not fit, and
// the caller then takes the standard (exact but slower) conversion.
struct Scaled {
  u128 truncated = 0;
  u128 rounded = 0;
};

Scaled rounded(u128 truncated, bool aboveHalf, bool half) {
  return {truncated, truncated + ((aboveHalf || (half && (truncated & 1))) ? 1 : 0)};
}

// value / 2^shift, 0 < shift < 128.
Scaled shiftRounded(u128 value, int shift) {
  const u128 remainder = value & ((static_cast<u128>(1) << shift) - 1);
  const u128 half = static_cast<u128>(1) << (shift - 1);
  return rounded(value >> shift, remainder > half, remainder == half);
}

// numerator / divisor, in 64 bits where they fit (a single division instruction).
Scaled divideRounded(u128 numerator, u128 divisor) {
  if ((numerator >> 64) == 0 && (divisor >> 64) == 0) {
    const u64 n = static_cast<u64>(numerator), d = static_cast<u64>(divisor);
    const u64 quotient = n / d, twice = (n - quotient * d) * 2;  // remainder < 2^63 here
    return rounded(quotient, twice > d, twice == d);
  }
  const u128 quotient = numerator / divisor, twice = (numerator - quotient * divisor) * 2;
  return rounded(quotient, twice > divisor, twice == divisor);
}

// a x 10^q for a small a, 32 < q <= 55: mantissa x 5^q takes up to 181 bits, kept as a
// high 128-bit and a low 64-bit part; the count itself, after the shift, is small.
bool scaleWide(const Binary& b, int q, Scaled& out) {
  const u128 five = powerOfFive(q);
  const u128 lowProduct = static_cast<u128>(b.mantissa) * static_cast<u64>(five);
  const u128 highProduct = static_cast<u128>(b.mantissa) * static_cast<u64>(five >> 64);
  const u64 low = static_cast<u64>(lowProduct);
  const u128 high = highProduct + (lowProduct >> 64);  // the product is high x 2^64 + low
  const int shift = -(b.binary + q) - 64;              // of high
  if (shift < 1 || shift > 127) return false;
  const u128 remainder = high & ((static_cast<u128>(1) << shift) - 1);
  const u128 half = static_cast<u128>(1) << (shift - 1);
  out = rounded(high >> shift, remainder > half || (remainder == half && low != 0), remainder == half && low == 0);
  return true;
}

bool scaleExactly(double a, int q, Scaled& out) {
  const Binary b = decompose(a);
  if (q >= 0) {
    if (q > kMostPowerOfFive) return false;
    if (q > kMostExactPowerOfFive) return scaleWide(b, q, out);
    const u128 product = static_cast<u128>(b.mantissa) * powerOfFive(q);
    const int shift = b.binary + q;
    if (shift >= 0) {
      if (bitLength(product) + shift > 127) return false;
      out.truncated = out.rounded = product << shift;
      return true;
    }
    if (-shift > 127) return false;
    out = shiftRounded(product, -shift);
    return true;
  }
  if (-q > kMostExactPowerOfFive) return false;
  const u128 five = powerOfFive(-q);
  const int shift = b.binary + q;  // a x 10^q = mantissa x 2^shift / 5^-q
  if (shift >= 0) {
    if (bitLength(b.mantissa) + shift > 126) return false;
    out = divideRounded(static_cast<u128>(b.mantissa) << shift, five);
    return true;
  }
  if (bitLength(five) - shift > 126) return false;
  out = divideRounded(b.mantissa, five << -shift);
  return true;
}

// Two decimal digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes value (below 10^width) as exactly width decimal digits, leading zeros included.
// Blocks of eight digits are split off first, so that the divisions of one block do not
// wait for those of the next.
void writeSmall(u64 value, int width, char* out) {
  int i = width;
  for (; i >= 2; i -= 2) {
    std::memcpy(out + i - 2, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (i == 1) out[0] = static_cast<char>('0' + value % 10);
}

void writeEight(u64 value, char* out) {
  const u64 high = value / 10000, low = value % 10000;
  std::memcpy(out, kDigitPairs + 2 * (high / 100), 2);
  std::memcpy(out + 2, kDigitPairs + 2 * (high % 100), 2);
  std::memcpy(out + 4, kDigitPairs + 2 * (low / 100), 2);
  std::memcpy(out + 6, kDigitPairs + 2 * (low % 100), 2);
}

void writeDigits(u64 value, int width, char* out) {
  while (width > 8) {
    writeEight(value % 100000000, out + width - 8);
    value /= 100000000;
    width -= 8;
  }
  writeSmall(value, width, out);
}

int decimalWidth(u64 value) {
  // 1233/4096 is just above log10(2): a first guess from the bit length, one compare.
  const int guess = ((64 - __builtin_clzll(value | 1)) * 1233) >> 12;
  const int width = guess + (guess < 20 && value >= kPowersOfTen[guess] ? 1 : 0);
  return width > 0 ? width : 1;  // zero is written "0"
}

// floor(log10(a)) + 1 or one off it, from the binary exponent alone.
int estimatePoint(double a) {
  const Binary b = decompose(a);
  const int exponent = b.binary + bitLength(b.mantissa);  // a < 2^exponent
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

// |x| rounded at the n-th place, as a whole part below 2^64 and n fraction digits, from
// the binary value split at its point: only a multiplication and shifts, no division.
struct FixedParts {
  u64 whole = 0;
  u64 fraction = 0;  // n digits, leading zeros included
};

bool fixedParts(double a, int n, FixedParts& parts) {
  if (n > 19) return false;
  const Binary b = decompose(a);
  u64 whole = 0, fraction = 0;
  if (b.binary >= 0) {
    if (bitLength(b.mantissa) + b.binary > 64) return false;
    whole = b.mantissa << b.binary;
  } else {
    const int shift = -b.binary;
    if (shift > 127) return false;
    const u64 fractionBits = shift >= 64 ? b.mantissa : b.mantissa & ((1ull << shift) - 1);
    whole = shift >= 64 ? 0 : b.mantissa >> shift;
    const u128 scaled = static_cast<u128>(fractionBits) * kPowersOfTen[n];
    const Scaled r = shiftRounded(scaled, shift);
    fraction = static_cast<u64>(r.rounded);
    // With no places a tie goes to the even whole number, not to the even fraction.
    if (n == 0 && (whole & 1) && (scaled << 1) == (static_cast<u128>(1) << shift)) fraction = 1;
    if (fraction == kPowersOfTen[n]) {  // ...999.5 at the last place carries
      fraction = 0;
      if (++whole == 0) return false;
    }
  }
  parts.whole = whole;
  parts.fraction = fraction;
  return true;
}

bool fixedFast(double a, int n, Digits& out) {
  FixedParts parts;
  if (!fixedParts(a, n, parts)) return false;
  const u64 whole = parts.whole, fraction = parts.fraction;
  if (whole != 0) {
    const int wholeWidth = decimalWidth(whole);
    writeDigits(whole, wholeWidth, out.text);
    writeDigits(fraction, n, out.text + wholeWidth);
    out.count = wholeWidth + n;
    out.point = wholeWidth;
  } else if (fraction != 0) {
    out.count = decimalWidth(fraction);
    writeDigits(fraction, out.count, out.text);
    out.point = out.count - n;
  } else {
    out.count = 0;
    out.point = -n;
  }
  out.text[out.count] = '\0';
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

// Drops trailing zeros of a fraction of `width` digits, keeping at least one digit; in
// steps of 8, 4, 2 and 1 digits rather than one at a time.
void dropTrailingZeros(u64& fraction, int& width) {
  constexpr int kSteps[] = {8, 4, 2, 1};
  for (int step : kSteps) {
    while (width > step && fraction % kPowersOfTen[step] == 0) {
      fraction /= kPowersOfTen[step];
      width -= step;
    }
  }
}

// The fixed form: the first n digits of fixedDigits' d as integer part and fraction,
// trailing zeros of the fraction dropped down to one digit. Built straight from the whole
// part and the n fraction digits of |x|: the whole part's digits are d's first p, and
// the fraction shows the next n - p.
String fixedForm(double x, int n) {
  FixedParts parts;
  // Every number of the fixed form (0.1 <= |x| < 10^16, n <= 16) fits the parts and has
  // p = 0 when its whole part is 0; anything else still gets a correct text.
  if (!fixedParts(std::fabs(x), n, parts) || (parts.whole == 0 && parts.fraction < kPowersOfTen[n - 1])) {
    return exponentialForm(x, n);
  }
  TextBuilder t;
  t.put(std::signbit(x) ? '-' : ' ');
  const int point = parts.whole == 0 ? 0 : decimalWidth(parts.whole);
  if (point == 0) {
    t.put('0');
  } else {
    t.putUnsigned(parts.whole);
  }
  t.put('.');
  if (point >= n) {
    t.put('0');
    return t.done();
  }
  u64 shown = parts.fraction / kPowersOfTen[point];
  int width = n - point;
  dropTrailingZeros(shown, width);
  writeDigits(shown, width, t.text + t.length);
  t.length += width;
  return t.done();
}

String signedCount(bool negative, u64 magnitude) {
  TextBuilder t;
  if (negative) t.put('-');
  t.putUnsigned(magnitude);
  return t.done();
}

// Reads the caller's characters in place, stopping at the cut of a join.
String convertedCase(const char* source, char from, char to, int shift) {
  char text[MAX_JOINED_LENGTH + 1];
  int length = 0;
  for (const char* c = source; *c != '\0' && length < MAX_JOINED_LENGTH; ++c) {
    text[length++] = static_cast<char>(*c >= from && *c <= to ? *c + shift : *c);
  }
  text[length] = '\0';
  return String(text);
}

// 2^63 cents: from here on the count no longer fits a signed 64-bit integer.
constexpr Extended kMostCents = Extended(9223372036854775808.0);

// The amount with its prefix ("$" or "-$"), written in one buffer: a join would cut the
// longest amounts (309 digits) at 256 characters.
String moneyText(double x, const char* prefix) {
  const int prefixLength = static_cast<int>(std::strlen(prefix));
  using std::fabs;
  const Extended cents = fabs(Extended(x)) * Extended(100.0) + Extended(0.5);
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

String toUpper(const String& s) { return convertedCase(s.chars(), 'a', 'z', -32); }
String toLower(const String& s) { return convertedCase(s.chars(), 'A', 'Z', 32); }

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
String toString(unsigned int value) { return signedCount(false, value); }
String toString(long value) { return toString(static_cast<long long>(value)); }
String toString(unsigned long value) { return signedCount(false, value); }
String toString(long long value) {
  const bool negative = value < 0;
  const u64 magnitude = negative ? 0ull - static_cast<u64>(value) : static_cast<u64>(value);
  return signedCount(negative, magnitude);
}
String toString(unsigned long long value) { return signedCount(false, value); }
String toString(float x) { return floatToString(x); }
String toString(double x) { return doubleToString(x); }
String toString(float x, std::int16_t n) { return floatToString(x, n); }
String toString(double x, std::int16_t n) { return doubleToString(x, n); }
String toString(long double x) { return String(formatLongDouble(x)); }
String toString(long double x, std::int16_t n) { return String(formatLongDouble(x, n)); }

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
