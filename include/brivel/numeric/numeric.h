// Numeric helpers: word-named wrappers of the math library, a non-negative remainder, a
// smallest divisor, and absolute value, sign, minimum and maximum for the library's four
// numeric types.
//
// The math wrappers pass their arguments unchanged to the C library and return its
// result as it comes: NaN, infinities and errno as glibc sets them; no message is written.
// Integer functions work in two's complement and never fault. Choices for the inputs that
// have no sound result otherwise:
//  - modulo(a, 0) is 0; modulo(-2147483648, -1) is 0, its true remainder.
//  - modulo moves a negative remainder up by the divisor's magnitude, so the result is
//    never negative, whatever the divisor's sign: modulo(-7, -3) = 2.
//  - smallestDivisor(-2147483648) is 2 (the magnitude 2^31 is even).
//  - minOf and maxOf with a NaN return the second argument: the comparison does not hold.
#pragma once

#include <cstdint>

namespace brivel {

// sin(x), x in radians.
double sine(double x);
// cos(x), x in radians.
double cosine(double x);
// tan(x), x in radians.
double tangent(double x);
// sinh(x).
double hypSine(double x);
// cosh(x).
double hypCosine(double x);
// tanh(x).
double hypTangent(double x);
// asin(x), in radians.
double arcSine(double x);
// acos(x), in radians.
double arcCosine(double x);
// atan(x), in radians.
double arcTangent(double x);
// atan2(y, x): the angle of the point (x, y), in radians.
double arcTangent2(double y, double x);
// log(x), the natural logarithm.
double naturalLog(double x);
// log10(x).
double commonLog(double x);
// exp(x).
double exponential(double x);
// sqrt(x).
double squareRoot(double x);
// pow(x, y): x to the power y.
double power(double x, double y);

// The remainder of a / b truncated toward zero, moved into 0..|b|-1 when a is negative.
std::int32_t modulo(std::int32_t a, std::int32_t b);
// The smallest divisor above 1 of |n| when |n| is composite, 0 when it is prime, and 1 for
// 0 and +-1: a primality test as well.
std::int32_t smallestDivisor(std::int32_t n);

// Magnitude. Integers negate in two's complement, so -32768 and -2147483648 come back
// unchanged; floats clear the sign bit (-0.0 gives 0.0, a NaN stays a NaN). absValue is a
// second name for the same functions; prefer absolute.
std::int16_t absolute(std::int16_t x);
std::int32_t absolute(std::int32_t x);
float absolute(float x);
double absolute(double x);
std::int16_t absValue(std::int16_t x);
std::int32_t absValue(std::int32_t x);
float absValue(float x);
double absValue(double x);

// -1 when x < 0, otherwise +1 (zeros of either sign and NaN included).
std::int16_t signOf(float x);
std::int16_t signOf(double x);

// One comparison each (a < b, a > b); when it does not hold the second argument wins, so
// minOf(0.0, -0.0) is -0.0.
std::int16_t minOf(std::int16_t a, std::int16_t b);
std::int32_t minOf(std::int32_t a, std::int32_t b);
float minOf(float a, float b);
double minOf(double a, double b);
std::int16_t maxOf(std::int16_t a, std::int16_t b);
std::int32_t maxOf(std::int32_t a, std::int32_t b);
float maxOf(float a, float b);
double maxOf(double a, double b);

}  // namespace brivel
