#include "text/reading_arithmetic.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// The arithmetic is that of the x87 extended format; elsewhere long double would give
// other doubles than the ones this reading is defined to give.
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 extended format (x86-64 Linux)");

namespace brivel::reading {
namespace {

// 10^0 .. 10^27: 5^27 still fits in the 64-bit mantissa, so all of these are exact.
constexpr long double kExactPowers[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int kLastExact = 27;

// glibc's powl and exp10l are a bit off for some exponents; strtold rounds correctly.
long double parsedPowerOfTen(int exponent) {
  char text[16];
  std::snprintf(text, sizeof text, "1e%d", exponent);
  const int savedErrno = errno;  // out of range sets ERANGE, which is no news here
  const long double power = std::strtold(text, nullptr);
  errno = savedErrno;
  return power;
}

// Halfway between FLT_MAX and 2^128: from here on a double rounds to infinity.
constexpr double kFloatOverflow = 0x1.ffffffp127;

}  // namespace

long double powerOfTen(int exponent) {
  if (exponent >= 0 && exponent <= kLastExact) return kExactPowers[exponent];
  if (exponent < 0 && exponent >= -kLastExact) return 1.0L / kExactPowers[-exponent];
  return parsedPowerOfTen(exponent);
}

double applyExponent(double value, int exponent) {
  if (value == 0.0 || std::isinf(value) || exponent == 0) return value;
  return static_cast<double>(static_cast<long double>(value) * powerOfTen(exponent));
}

float roundToFloat(long double value) {
  const long double magnitude = std::fabs(value);
  if (magnitude <= FLT_MAX || std::isnan(value)) return static_cast<float>(value);
  const float limit = magnitude < kFloatOverflow ? FLT_MAX : HUGE_VALF;
  return std::signbit(value) ? -limit : limit;
}

}  // namespace brivel::reading
