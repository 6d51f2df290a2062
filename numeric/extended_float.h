// ExtendedFloat: the x87 extended format in software, for CPUs whose long double is not it.
//
// The format: a sign, a 15-bit biased exponent (bias 16383) and a 64-bit significand with an
// explicit integer bit, the layout of the x87's 80-bit registers. Every operation rounds to
// nearest, ties to even, with gradual underflow to subnormals and overflow to infinity, and
// gives the same bits as the x87 with its default control word (64-bit precision):
//  - infinities and NaNs as the x87 makes them: an invalid operation (0 x inf, inf - inf,
//    0 / 0, inf / inf) gives the default NaN (negative, significand 0xC000000000000000);
//    a NaN operand comes back quieted; of two NaN operands a quiet one wins over a
//    signalling one, and else the one with the larger significand;
//  - conversions from float and double are exact; to float and double they round once,
//    straight to the narrower format, as a store from the x87 does.
// Only the operations the library's extended-precision steps need exist: from and to float
// and double, multiply, add, divide, a correctly rounded power of ten, comparisons, and the
// truncation of a value in [0, 2^64) to an integer.
#pragma once

#include <cstdint>

namespace brivel {

class ExtendedFloat {
 public:
  static constexpr int BIAS = 16383;
  static constexpr int MAX_BIASED_EXPONENT = 0x7fff;  // infinities and NaNs
  static constexpr std::uint64_t INTEGER_BIT = std::uint64_t{1} << 63;
  static constexpr std::uint64_t QUIET_BIT = std::uint64_t{1} << 62;

  constexpr ExtendedFloat() = default;  // +0
  constexpr explicit ExtendedFloat(double value) : ExtendedFloat(fromDouble(value)) {}
  constexpr explicit ExtendedFloat(float value) : ExtendedFloat(fromDouble(value)) {}
  constexpr explicit ExtendedFloat(int value) : ExtendedFloat(fromDouble(value)) {}

  // The value with these fields, as the x87 stores them (sign in bit 15 of signExponent).
  static constexpr ExtendedFloat fromBits(std::uint16_t signExponent, std::uint64_t significand) {
    ExtendedFloat x;
    x.signExponent_ = signExponent;
    x.significand_ = significand;
    return x;
  }

  constexpr std::uint16_t signExponent() const { return signExponent_; }
  constexpr std::uint64_t significand() const { return significand_; }
  constexpr bool negative() const { return (signExponent_ & 0x8000) != 0; }
  constexpr int biasedExponent() const { return signExponent_ & 0x7fff; }
  constexpr bool isNaN() const { return biasedExponent() == MAX_BIASED_EXPONENT && (significand_ << 1) != 0; }
  constexpr bool isInf() const { return biasedExponent() == MAX_BIASED_EXPONENT && (significand_ << 1) == 0; }
  constexpr bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }

  constexpr ExtendedFloat operator-() const { return fromBits(signExponent_ ^ 0x8000, significand_); }
  constexpr ExtendedFloat magnitude() const { return fromBits(signExponent_ & 0x7fff, significand_); }

  [[gnu::always_inline]] constexpr explicit operator double() const { return toDouble(); }
  [[gnu::always_inline]] constexpr explicit operator float() const { return toFloat(); }
  // Truncated toward zero; for values in [0, 2^64) only.
  constexpr explicit operator std::uint64_t() const;

  constexpr double toDouble() const;
  constexpr float toFloat() const;

  friend constexpr ExtendedFloat operator*(ExtendedFloat a, ExtendedFloat b);
  friend constexpr ExtendedFloat operator/(ExtendedFloat a, ExtendedFloat b);
  friend constexpr ExtendedFloat operator+(ExtendedFloat a, ExtendedFloat b);
  // A NaN subtrahend keeps its sign, as in the x87's subtraction.
  friend constexpr ExtendedFloat operator-(ExtendedFloat a, ExtendedFloat b) { return a + (b.isNaN() ? b : -b); }
  ExtendedFloat& operator*=(ExtendedFloat other) { return *this = *this * other; }

  // Ordered comparisons: false when either side is a NaN; -0 equals +0.
  friend constexpr bool operator<(ExtendedFloat a, ExtendedFloat b) { return compare(a, b) < 0; }
  friend constexpr bool operator<=(ExtendedFloat a, ExtendedFloat b) { return compare(a, b) <= 0 && !unordered(a, b); }
  friend constexpr bool operator>(ExtendedFloat a, ExtendedFloat b) { return b < a; }
  friend constexpr bool operator>=(ExtendedFloat a, ExtendedFloat b) { return b <= a; }
  friend constexpr bool operator==(ExtendedFloat a, ExtendedFloat b) { return compare(a, b) == 0 && !unordered(a, b); }
  friend constexpr bool operator!=(ExtendedFloat a, ExtendedFloat b) { return !(a == b); }

  // 10^exponent correctly rounded: 0 below 10^-4951, infinity above 10^4932.
  static ExtendedFloat powerOfTen(int exponent);

 private:
  static constexpr ExtendedFloat fromDouble(double value);
  static constexpr bool unordered(ExtendedFloat a, ExtendedFloat b) { return a.isNaN() || b.isNaN(); }
  // -1, 0 or 1; a NaN gives 2 so that no ordered test holds.
  static constexpr int compare(ExtendedFloat a, ExtendedFloat b);

  std::uint16_t signExponent_ = 0;
  std::uint64_t significand_ = 0;
};

// The names the generic arithmetic of the library calls, found by argument-dependent lookup
// next to their std:: namesakes for long double.
constexpr ExtendedFloat fabs(ExtendedFloat x) { return x.magnitude(); }
constexpr bool isnan(ExtendedFloat x) { return x.isNaN(); }
constexpr bool isinf(ExtendedFloat x) { return x.isInf(); }
constexpr bool signbit(ExtendedFloat x) { return x.negative(); }

}  // namespace brivel

#include "numeric/extended_float_impl.h"

#include <cfloat>

namespace brivel {

// The type of the library's extended-precision steps: the x87's own long double where the
// CPU has it (x86, the faster of the two), ExtendedFloat everywhere else (aarch64's long
// double is 128 bits wide, Apple's is a double) or when the build asks for it with
// BRIVEL_SOFTWARE_EXTENDED. Both give the same bits for every operation.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && !defined(BRIVEL_SOFTWARE_EXTENDED)
using Extended = long double;
#else
using Extended = ExtendedFloat;
#endif

}  // namespace brivel
