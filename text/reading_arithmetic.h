// The arithmetic steps of the digit-by-digit real-number reading, shared by the reader
// (stringToDouble) and the validator (validateReal) so that both give the same double, bit
// for bit, for every text the validator accepts.
//
// Each step forms its product and sum in the x87 extended format (64-bit mantissa: the
// type Extended, long double on x86 and ExtendedFloat elsewhere, the same bits on every CPU)
// and stores the result as a double. The double rounding this implies is part of the
// result: '0.3' reads as 3 x 0.1 rounded, 0.30000000000000004.
//
// Out-of-range choices:
//  - a whole part longer than about 309 digits overflows to infinity, which later steps
//    keep; fraction digits beyond about 324 places add nothing (their place value is 0);
//  - the decimal exponent saturates at 32767 instead of wrapping around, so a very long
//    exponent digit string means "far out of range" (infinity, or zero for a negative
//    exponent) rather than some unrelated power;
//  - value x 10^e overflows to infinity and underflows to zero (or a subnormal) with the
//    sign of the value; a zero value stays zero and an infinite one stays infinite for any
//    exponent (instead of the invalid 0 x inf).
#pragma once

#include <cstdint>

#include <brivel/numeric/extended_float.h>

namespace brivel::reading {

// The first place value of a fraction, and its step factor: the double nearest to 0.1.
constexpr double TENTH = 0.1;
constexpr std::int16_t EXPONENT_LIMIT = 32767;

// value x 10 + digit. Below 2^49 every step is exact in double arithmetic too, and
// gives the same double without the detour through the extended format.
// Each step takes the extended type as a parameter, Extended unless a caller names the
// other (the benchmark and the tests compare the two).
template <class E = Extended>
double appendWholeDigit(double value, int digit) {
  if (value < 0x1p49) return value * 10.0 + digit;
  return static_cast<double>(E(value) * E(10.0) + E(digit));
}

// value + digit x place. A zero digit leaves a non-zero value as it is.
template <class E = Extended>
double addFractionDigit(double value, int digit, double place) {
  if (digit == 0 && value != 0.0) return value;
  return static_cast<double>(E(value) + E(digit) * E(place));
}

// place x 0.1, the place value of the next fraction digit.
template <class E = Extended>
constexpr double nextPlace(double place) {
  return static_cast<double>(E(place) * E(TENTH));
}

// The place values 0.1, nextPlace(0.1), ... are the same for every text: computed once,
// at compile time, up to the first that is zero (the 324th).
struct PlaceValues {
  static constexpr int ROOM = 400;
  double value[ROOM];
  int count;
  constexpr PlaceValues() : value(), count(0) {
    for (double place = TENTH; place != 0.0 && count < ROOM; place = nextPlace(place)) value[count++] = place;
  }
};

inline constexpr PlaceValues PLACE_VALUES{};

// The place value of the k-th fraction digit (k from 1), positive.
inline double placeValue(int k) { return k <= PLACE_VALUES.count ? PLACE_VALUES.value[k - 1] : 0.0; }

// exponent x 10 + digit, held at EXPONENT_LIMIT once it gets there.
inline std::int16_t appendExponentDigit(std::int16_t exponent, int digit) {
  const int next = exponent * 10 + digit;
  return static_cast<std::int16_t>(next > EXPONENT_LIMIT ? EXPONENT_LIMIT : next);
}

// 10^exponent correctly rounded to the extended format: 0 below 10^-4951, infinity
// above 10^4932.
template <class E = Extended>
E powerOfTen(int exponent);

// value x 10^exponent, formed in the extended format and stored as a double.
template <class E = Extended>
double applyExponent(double value, int exponent);

// The one rule for a digit character, shared by digitValue and digitAt: the byte read as
// a signed 8-bit code c gives -1 above '9' and c - 48 otherwise, so only '0'..'9' give a
// value that is not negative.
inline int digitOfChar(char c) {
  const int code = static_cast<signed char>(c);
  return code > '9' ? -1 : code - '0';
}

}  // namespace brivel::reading
