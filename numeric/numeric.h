// Numeric helpers: word-named wrappers of the math library, a non-negative remainder, a
// smallest divisor, and absolute value, sign, minimum and maximum for the library's four
// numeric types.
#pragma once

#include <cstdint>

namespace brivel {

double sine(double x);
double cosine(double x);
double tangent(double x);
double hypSine(double x);
double hypCosine(double x);
double hypTangent(double x);
double arcSine(double x);
double arcCosine(double x);
double arcTangent(double x);
double arcTangent2(double y, double x);
double naturalLog(double x);
double commonLog(double x);
double exponential(double x);
double squareRoot(double x);
double power(double x, double y);

std::int32_t modulo(std::int32_t a, std::int32_t b);
std::int32_t smallestDivisor(std::int32_t n);

std::int16_t absolute(std::int16_t x);
std::int32_t absolute(std::int32_t x);
float absolute(float x);
double absolute(double x);
std::int16_t absValue(std::int16_t x);
std::int32_t absValue(std::int32_t x);
float absValue(float x);
double absValue(double x);

std::int16_t signOf(float x);
std::int16_t signOf(double x);

std::int16_t minOf(std::int16_t a, std::int16_t b);
std::int32_t minOf(std::int32_t a, std::int32_t b);
float minOf(float a, float b);
double minOf(double a, double b);
std::int16_t maxOf(std::int16_t a, std::int16_t b);
std::int32_t maxOf(std::int32_t a, std::int32_t b);
float maxOf(float a, float b);
double maxOf(double a, double b);

}  // namespace brivel
