// The arithmetic steps of the digit-by-digit real-number reading.
#include "text/reading_arithmetic.h"

#include <cfloat>
#include <cmath>

namespace brivel::reading {
namespace {

// 10^0 .. 10^22, the powers of ten that are exact doubles.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLastExact = 22;

// The value in the extended type E: itself, or where long double is the x87 format the
// long double of the same bits.
template <class Target>
Target asExtended(ExtendedFloat value) {
  return value;
}
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
template <>
long double asExtended<long double>(ExtendedFloat value) {
  return value.toLongDouble();
}
#endif

}  // namespace

// Exact powers as they are; their reciprocals by one correctly rounded division; all others
// from ExtendedFloat's correctly rounded table (the same bits as the x87's strtold, which
// the differential test checks for every exponent).
template <class E>
E powerOfTen(int exponent) {
  if (exponent >= 0 && exponent <= kLastExact) return E(kExactPowers[exponent]);
  if (exponent < 0 && exponent >= -kLastExact) return E(1.0) / E(kExactPowers[-exponent]);
  return asExtended<E>(ExtendedFloat::powerOfTen(exponent));
}

template <class E>
double applyExponent(double value, int exponent) {
  if (value == 0.0 || std::isinf(value) || exponent == 0) return value;
  return static_cast<double>(E(value) * powerOfTen<E>(exponent));
}

template ExtendedFloat powerOfTen<ExtendedFloat>(int);
template double applyExponent<ExtendedFloat>(double, int);
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
template long double powerOfTen<long double>(int);
template double applyExponent<long double>(double, int);
#endif

}  // namespace brivel::reading
