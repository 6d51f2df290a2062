// The output stream's form of a long double: exact digits from 128-bit integers for most
// values, big integers for the rest, then the stream's rules for precision and exponents.
#include <brivel/text/long_double_output.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <locale>
#include <ostream>

#include <brivel/numeric/extended_float.h>
#include "text/exact_binary.h"
#if defined(__SIZEOF_INT128__)
#include "text/wide_integer.h"
#endif

namespace brivel {
namespace {

using exact_binary::BinaryValue;
using exact_binary::binaryValueOf;
using exact_binary::decimalExponent;
using exact_binary::roundedDigits;

#if defined(__SIZEOF_INT128__)
#define BRIVEL_EXACT_128 1

// The short path: most values (every energy of a float mass among them) are P x 10^scale
// exactly with P below 2^128, and then 128-bit integer arithmetic gives their digits.
// A value that is an integer is P itself (scale 0); a value m x 2^-j with m odd is
// m x 5^j x 10^-j.
using Uint128 = wide::U128;
using wide::bitLength;
using wide::FIVES;
using wide::MAX_POWER_OF_FIVE;
using wide::MAX_POWER_OF_TEN;
using wide::TENS;
using wide::trailingZeroBits;

struct ExactDecimal {
  Uint128 digits;  // not 0
  int scale;
};

// From the bit length: b bits hold floor(b log10 2) or one more digits, and 1233 / 2^12
// is log10 2 close enough for every length up to 128 bits.
int decimalDigitCount(Uint128 n) {
  if (n == 0) return 1;
  const int guess = (bitLength(n) * 1233) >> 12;
  return guess + (n >= TENS.value[guess] ? 1 : 0);
}

// The mantissa and the binary exponent of a positive finite value, read from its bits
// where the format is the x87's (faster than frexp and ldexp), else as binaryValueOf has them.
void mantissaAndExponent(long double magnitude, Uint128& mantissa, int& exponent) {
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && (defined(__x86_64__) || defined(__i386__))
  const ExtendedFloat bits = ExtendedFloat::fromLongDouble(magnitude);
  std::uint64_t significand = bits.significand();
  const int biased = bits.biasedExponent();
  // An unnormal (the integer bit clear above the subnormal exponent) is not a number
  // arithmetic yields; it is left to the big integers, which read it through frexp.
  if (biased != 0 && (significand >> 63) == 0) significand = 0;
  mantissa = significand;
  exponent = (biased == 0 ? 1 : biased) - 16383 - 63;  // subnormals have the exponent of 1
#else
  const BinaryValue value = binaryValueOf(magnitude);
  mantissa = (Uint128{value.high} << 64) | value.low;
  exponent = value.exponent;
#endif
}

// True, with the value as P x 10^scale, when P fits in 128 bits.
bool exactDecimalOf(long double magnitude, ExactDecimal& decimal) {
  Uint128 mantissa = 0;
  int exponent = 0;
  mantissaAndExponent(magnitude, mantissa, exponent);
  if (mantissa == 0) return false;
  const int zeros = trailingZeroBits(mantissa);
  mantissa >>= zeros;
  exponent += zeros;
  if (exponent >= 0) {
    if (bitLength(mantissa) + exponent > 128) return false;
    decimal = {mantissa << exponent, 0};
    return true;
  }
  const int halvings = -exponent;
  if (halvings > MAX_POWER_OF_FIVE || mantissa > FIVES.limit[halvings]) return false;
  decimal = {mantissa * FIVES.value[halvings], exponent};
  return true;
}

// The decimal digits of n, most significant first.
std::string decimalOf(Uint128 n) {
  constexpr std::uint64_t CHUNK = 10000000000000000000u;  // 10^19
  char buffer[40];
  char* const end = buffer + sizeof buffer;
  char* first = end;
  while (n > ~std::uint64_t{0}) {
    auto chunk = static_cast<std::uint64_t>(n % CHUNK);
    n /= CHUNK;
    for (int i = 0; i < 19; ++i, chunk /= 10) *--first = static_cast<char>('0' + chunk % 10);
  }
  auto rest = static_cast<std::uint64_t>(n);
  do {
    *--first = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  return std::string(first, end);
}

// floor(x / 10^unit + 1/2) for x = P x 10^scale. Beyond 10^38 the quotient is below 1/2.
std::string roundedDigits(const ExactDecimal& decimal, int unit) {
  const int shift = unit - decimal.scale;
  if (shift <= 0) return decimalOf(decimal.digits) + std::string(static_cast<std::size_t>(-shift), '0');
  if (shift > MAX_POWER_OF_TEN) return "0";
  // The factors of two that the digits and 10^shift share go from both: the quotient and
  // the comparison of the remainder with its complement stay the same, and the digits of
  // a float's multiple of a power of two then usually fit 64 bits (no 128-bit division).
  const int common = std::min(trailingZeroBits(decimal.digits), shift);
  const Uint128 reduced = decimal.digits >> common;
  const Uint128 reducedDivisor = TENS.value[shift] >> common;
  if (reduced <= ~std::uint64_t{0} && reducedDivisor <= ~std::uint64_t{0}) {  // the common case, in 64 bits
    const auto digits = static_cast<std::uint64_t>(reduced);
    const auto divisor = static_cast<std::uint64_t>(reducedDivisor);
    const std::uint64_t quotient = digits / divisor;
    const std::uint64_t remainder = digits - quotient * divisor;
    return decimalOf(remainder >= divisor - remainder ? quotient + 1 : quotient);
  }
  const Uint128 divisor = TENS.value[shift];
  const Uint128 quotient = decimal.digits / divisor;
  const Uint128 remainder = decimal.digits - quotient * divisor;
  return decimalOf(remainder >= divisor - remainder ? quotient + 1 : quotient);
}

int decimalExponent(const ExactDecimal& decimal) { return decimalDigitCount(decimal.digits) - 1 + decimal.scale; }
#endif

// A positive finite value with the two means to its exact digits: the 128-bit short path
// when the value fits it, the big integers otherwise. Both give the same digits.
class ExactValue {
 public:
  explicit ExactValue(long double magnitude) : magnitude_(magnitude) {
#ifdef BRIVEL_EXACT_128
    short_ = exactDecimalOf(magnitude, decimal_);
    if (short_) return;
#endif
    binary_ = binaryValueOf(magnitude);
  }

  // The value rounded half up to a multiple of 10^unit, as that multiple.
  std::string rounded(int unit) const {
#ifdef BRIVEL_EXACT_128
    if (short_) return roundedDigits(decimal_, unit);
#endif
    return roundedDigits(binary_, unit);
  }

  // The power of ten of the first significant digit.
  int exponent() const {
#ifdef BRIVEL_EXACT_128
    if (short_) return decimalExponent(decimal_);
#endif
    return decimalExponent(binary_, magnitude_);
  }

 private:
  long double magnitude_;
  BinaryValue binary_{};
#ifdef BRIVEL_EXACT_128
  bool short_ = false;
  ExactDecimal decimal_{};
#endif
};

void removeTrailingZeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

std::string fixedForm(const ExactValue& value, int precision) {
  std::string text = value.rounded(-precision);
  auto places = static_cast<std::size_t>(precision);
  if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
  text.insert(text.size() - places, 1, '.');
  removeTrailingZeros(text);
  return text;
}

// The first digit, the point and the other digits without their trailing zeros (no point
// when none is left), then the exponent of at least two digits: built in one buffer, not
// by edits of the digits' string.
std::string scientificForm(const ExactValue& value, int exponent, int precision) {
  const std::string digits = value.rounded(exponent - precision);
  std::size_t count = digits.size();
  if (count > static_cast<std::size_t>(precision) + 1) {  // the mantissa reached 10
    --count;
    ++exponent;
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  char text[MAX_LONG_DOUBLE_PRECISION + 16];
  char* at = text;
  *at++ = digits[0];
  if (count > 1) {
    *at++ = '.';
    at = std::copy(digits.data() + 1, digits.data() + count, at);
  }
  *at++ = 'e';
  *at++ = exponent < 0 ? '-' : '+';
  const int power = exponent < 0 ? -exponent : exponent;
  if (power < 10) *at++ = '0';
  at = std::to_chars(at, text + sizeof text, power).ptr;
  return std::string(text, at);
}

// The form of a magnitude; NaN never comes here, formatLongDouble answers it first.
std::string magnitudeForm(long double magnitude, int precision) {
  if (std::isinf(magnitude)) return "inf";
  if (magnitude == 0) return "0";
  const ExactValue value(magnitude);
  const int exponent = value.exponent();
  if (exponent >= -4 && exponent <= precision) return fixedForm(value, precision);
  return scientificForm(value, exponent, precision);
}

// The long double insertion of a stream imbued with imbueLongDoubleFormat.
class LongDoubleNumPut : public std::num_put<char> {
 protected:
  iter_type do_put(iter_type out, std::ios_base& stream, char_type fill,
                   long double value) const override {
    const std::ios_base::fmtflags flags = stream.flags();
    if ((flags & (std::ios_base::floatfield | std::ios_base::showpoint)) != 0)
      return std::num_put<char>::do_put(out, stream, fill, value);
    std::string text = formatLongDouble(value, static_cast<int>(stream.precision()));
    if ((flags & std::ios_base::showpos) && text[0] != '-' && text != "nan") text.insert(0, 1, '+');
    if (flags & std::ios_base::uppercase)
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return pad(out, stream, fill, text);
  }

 private:
  static iter_type pad(iter_type out, std::ios_base& stream, char_type fill, const std::string& text) {
    const auto width = static_cast<std::size_t>(std::max<std::streamsize>(stream.width(0), 0));
    const std::size_t padding = width > text.size() ? width - text.size() : 0;
    const std::ios_base::fmtflags adjust = stream.flags() & std::ios_base::adjustfield;
    std::size_t signLength = (adjust == std::ios_base::internal && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    std::size_t before = adjust == std::ios_base::left ? 0 : padding;
    out = std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(signLength), out);
    out = std::fill_n(out, before, fill);
    out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(signLength), text.end(), out);
    return std::fill_n(out, padding - before, fill);
  }
};

}  // namespace

std::string formatLongDouble(long double value, int precision) {
  if (precision < 0) precision = 6;
  precision = std::min(precision, MAX_LONG_DOUBLE_PRECISION);
  if (std::isnan(value)) return "nan";
  std::string form = magnitudeForm(std::fabs(value), precision);
  if (std::signbit(value) && form != "0") form.insert(0, 1, '-');
  return form;
}

void imbueLongDoubleFormat(std::ostream& stream) {
  const std::locale current = stream.getloc();
  if (dynamic_cast<const LongDoubleNumPut*>(&std::use_facet<std::num_put<char>>(current))) return;
  stream.imbue(std::locale(current, new LongDoubleNumPut));
}

}  // namespace brivel
