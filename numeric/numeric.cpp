// The numeric helpers, written so that no input overflows a signed type: the most negative
// value of a width comes back from a negation as the hardware gives it.
#include <brivel/numeric/numeric.h>

#include <cmath>

namespace brivel {
namespace {

// Two's complement negation without signed overflow: the most negative value of a width
// comes back unchanged, as the hardware's negation gives it.
std::int32_t wrappingNegate(std::int32_t x) {
  return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(x));
}

// Unsigned, so that -2147483648 has a magnitude too: 2147483648.
std::uint32_t magnitude(std::int32_t x) {
  const std::uint32_t bits = static_cast<std::uint32_t>(x);
  return x < 0 ? 0u - bits : bits;
}

}  // namespace

double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double hypSine(double x) { return std::sinh(x); }
double hypCosine(double x) { return std::cosh(x); }
double hypTangent(double x) { return std::tanh(x); }
double arcSine(double x) { return std::asin(x); }
double arcCosine(double x) { return std::acos(x); }
double arcTangent(double x) { return std::atan(x); }
double arcTangent2(double y, double x) { return std::atan2(y, x); }
double naturalLog(double x) { return std::log(x); }
double commonLog(double x) { return std::log10(x); }
double exponential(double x) { return std::exp(x); }
double squareRoot(double x) { return std::sqrt(x); }
double power(double x, double y) { return std::pow(x, y); }

// The result takes no sign from either operand: modulo(-7, 3) and modulo(-7, -3) both turn the
// remainder -1 into 2. A zero divisor gives 0 instead of a fault.
std::int32_t modulo(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  // -2147483648 % -1 overflows (the processor faults on it); its remainder is 0.
  if (b == -1) return 0;
  const std::int32_t r = a % b;
  if (a >= 0 || r == 0) return r;
  // r lies strictly between -|b| and 0, so adding |b| lands in 1..|b|-1 and fits.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(r) + magnitude(b));
}

// The sign of n is ignored. 0 means that no divisor was found, as for a prime; 0, 1 and -1 give 1.
std::int32_t smallestDivisor(std::int32_t n) {
  const std::uint32_t m = magnitude(n);
  if (m < 3) return m == 2 ? 0 : 1;
  if (m % 2 == 0) return 2;
  // One past the root, in case it comes out rounded down. For 9 the limit is 4, so 3 is tried and
  // found; for 3 it is 2, so the loop never tries 3 itself.
  const std::uint32_t limit =
      static_cast<std::uint32_t>(squareRoot(static_cast<double>(m))) + 1;
  for (std::uint32_t i = 3; i <= limit; i += 2) {
    if (m % i == 0) return static_cast<std::int32_t>(i);
  }
  return 0;
}

// The negation is done in 32 bits: -32768 becomes 32768, and the cast back to 16 bits makes it
// -32768 again.
std::int16_t absolute(std::int16_t x) {
  return static_cast<std::int16_t>(x < 0 ? wrappingNegate(x) : x);
}
std::int32_t absolute(std::int32_t x) { return x < 0 ? wrappingNegate(x) : x; }
float absolute(float x) { return std::fabs(x); }
double absolute(double x) { return std::fabs(x); }

std::int16_t absValue(std::int16_t x) { return absolute(x); }
std::int32_t absValue(std::int32_t x) { return absolute(x); }
float absValue(float x) { return absolute(x); }
double absValue(double x) { return absolute(x); }

// Never 0: zero, -0.0 and a NaN fail the test and give 1.
std::int16_t signOf(float x) { return x < 0.0f ? -1 : 1; }
std::int16_t signOf(double x) { return x < 0.0 ? -1 : 1; }

std::int16_t minOf(std::int16_t a, std::int16_t b) { return a < b ? a : b; }
std::int32_t minOf(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
// A NaN on either side makes the comparison false, so b comes back: minOf(NaN, 1) is 1, but
// minOf(1, NaN) is NaN. maxOf behaves the same way.
float minOf(float a, float b) { return a < b ? a : b; }
double minOf(double a, double b) { return a < b ? a : b; }

std::int16_t maxOf(std::int16_t a, std::int16_t b) { return a > b ? a : b; }
std::int32_t maxOf(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
float maxOf(float a, float b) { return a > b ? a : b; }
double maxOf(double a, double b) { return a > b ? a : b; }

}  // namespace brivel
