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
// truncation of a value in [0, 2^64) to an integer. A program that must compute as the x87
// did, with the same digits on any CPU, can use Extended (below) the same way.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

namespace brivel {

// A value of the x87's 80-bit extended format, computed in software.
class ExtendedFloat {
 public:
  // The exponent's bias.
  static constexpr int BIAS = 16383;
  static constexpr int MAX_BIASED_EXPONENT = 0x7fff;  // infinities and NaNs
  // The significand's explicit integer bit.
  static constexpr std::uint64_t INTEGER_BIT = std::uint64_t{1} << 63;
  // The bit that makes a NaN quiet.
  static constexpr std::uint64_t QUIET_BIT = std::uint64_t{1} << 62;

  constexpr ExtendedFloat() = default;  // +0
  // The value of a double, exactly.
  constexpr explicit ExtendedFloat(double value) : ExtendedFloat(fromDouble(value)) {}
  // The value of a float, exactly.
  constexpr explicit ExtendedFloat(float value) : ExtendedFloat(fromDouble(value)) {}
  // The value of an int, exactly.
  constexpr explicit ExtendedFloat(int value) : ExtendedFloat(fromDouble(value)) {}

  // The value with these fields, as the x87 stores them (sign in bit 15 of signExponent).
  static constexpr ExtendedFloat fromBits(std::uint16_t signExponent, std::uint64_t significand) {
    ExtendedFloat x;
    x.signExponent_ = signExponent;
    x.significand_ = significand;
    return x;
  }
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
  // Where long double is the x87 format: the value of the same bits, and back (the two
  // share one layout in memory, the significand first, then the sign and exponent).
  static ExtendedFloat fromLongDouble(long double value) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&value) + sizeof significand, sizeof signExponent);
    return fromBits(signExponent, significand);
  }
  long double toLongDouble() const {
    long double value = 0;
    std::memcpy(&value, &significand_, sizeof significand_);
    std::memcpy(reinterpret_cast<char*>(&value) + sizeof significand_, &signExponent_, sizeof signExponent_);
    return value;
  }
#endif

  // The sign and biased exponent field (sign in bit 15).
  constexpr std::uint16_t signExponent() const { return signExponent_; }
  // The 64-bit significand, integer bit included.
  constexpr std::uint64_t significand() const { return significand_; }
  // Whether the sign is set (-0 and negative NaNs too).
  constexpr bool negative() const { return (signExponent_ & 0x8000) != 0; }
  // The exponent field, 0 for zeros and subnormals, 0x7fff for infinities and NaNs.
  constexpr int biasedExponent() const { return signExponent_ & 0x7fff; }
  // Whether the value is a NaN.
  constexpr bool isNaN() const { return biasedExponent() == MAX_BIASED_EXPONENT && (significand_ << 1) != 0; }
  // Whether the value is an infinity.
  constexpr bool isInf() const { return biasedExponent() == MAX_BIASED_EXPONENT && (significand_ << 1) == 0; }
  // Whether the value is a zero of either sign.
  constexpr bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }

  // The value with its sign flipped.
  constexpr ExtendedFloat operator-() const { return fromBits(signExponent_ ^ 0x8000, significand_); }
  // The value without its sign.
  constexpr ExtendedFloat magnitude() const { return fromBits(signExponent_ & 0x7fff, significand_); }

  // The value rounded once to a double.
  [[gnu::always_inline]] constexpr explicit operator double() const { return toDouble(); }
  // The value rounded once to a float.
  [[gnu::always_inline]] constexpr explicit operator float() const { return toFloat(); }
  // Truncated toward zero; for values in [0, 2^64) only.
  constexpr explicit operator std::uint64_t() const;

  // The value rounded once to a double, or to a float (as the conversions).
  constexpr double toDouble() const;
  constexpr float toFloat() const;

  // The product, quotient and sum, each rounded once to nearest even.
  friend constexpr ExtendedFloat operator*(ExtendedFloat a, ExtendedFloat b);
  friend constexpr ExtendedFloat operator/(ExtendedFloat a, ExtendedFloat b);
  friend constexpr ExtendedFloat operator+(ExtendedFloat a, ExtendedFloat b);
  // A NaN subtrahend keeps its sign, as in the x87's subtraction.
  friend constexpr ExtendedFloat operator-(ExtendedFloat a, ExtendedFloat b) { return a + (b.isNaN() ? b : -b); }
  // *this = *this x other.
  ExtendedFloat& operator*=(ExtendedFloat other) { return *this = *this * other; }

  // Ordered comparisons: false when either side is a NaN; -0 equals +0.
  friend constexpr bool operator<(ExtendedFloat a, ExtendedFloat b) { return compare(a, b) < 0; }
  // a <= b: false when either is a NaN.
  friend constexpr bool operator<=(ExtendedFloat a, ExtendedFloat b) { return compare(a, b) <= 0 && !unordered(a, b); }
  // a > b: false when either is a NaN.
  friend constexpr bool operator>(ExtendedFloat a, ExtendedFloat b) { return b < a; }
  // a >= b: false when either is a NaN.
  friend constexpr bool operator>=(ExtendedFloat a, ExtendedFloat b) { return b <= a; }
  // a == b: false when either is a NaN; -0 equals +0.
  friend constexpr bool operator==(ExtendedFloat a, ExtendedFloat b) { return compare(a, b) == 0 && !unordered(a, b); }
  // Not a == b.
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
// Whether x is a NaN.
constexpr bool isnan(ExtendedFloat x) { return x.isNaN(); }
// Whether x is an infinity.
constexpr bool isinf(ExtendedFloat x) { return x.isInf(); }
// Whether x's sign is set.
constexpr bool signbit(ExtendedFloat x) { return x.negative(); }

}  // namespace brivel

// The constexpr bodies of the operations.

namespace brivel {
namespace extended_detail {

__extension__ typedef unsigned __int128 U128;

constexpr std::uint64_t HALF = std::uint64_t{1} << 63;

// A finite non-zero value as significand x 2^(exponent - BIAS - 63), the significand's top
// bit set; the exponent may lie below 1 (a subnormal, normalized).
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

constexpr int leadingZeros(std::uint64_t x) { return __builtin_clzll(x); }

constexpr int leadingZeros(U128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? leadingZeros(high) : 64 + leadingZeros(static_cast<std::uint64_t>(x));
}

constexpr Unpacked unpack(ExtendedFloat x) {
  const int exponent = x.biasedExponent() == 0 ? 1 : x.biasedExponent();  // subnormals scale as 1
  const int shift = leadingZeros(x.significand());
  return {x.negative(), exponent - shift, x.significand() << shift};
}

constexpr std::uint16_t signField(bool negative) { return negative ? 0x8000 : 0; }

constexpr ExtendedFloat zero(bool negative) { return ExtendedFloat::fromBits(signField(negative), 0); }

constexpr ExtendedFloat infinity(bool negative) {
  return ExtendedFloat::fromBits(signField(negative) | ExtendedFloat::MAX_BIASED_EXPONENT, ExtendedFloat::INTEGER_BIT);
}

// What the x87 gives for an invalid operation: the "real indefinite" NaN.
constexpr ExtendedFloat defaultNaN() {
  return ExtendedFloat::fromBits(0xffff, ExtendedFloat::INTEGER_BIT | ExtendedFloat::QUIET_BIT);
}

constexpr ExtendedFloat quieted(ExtendedFloat x) {
  return ExtendedFloat::fromBits(x.signExponent(), x.significand() | ExtendedFloat::QUIET_BIT);
}

constexpr bool isQuiet(ExtendedFloat x) { return (x.significand() & ExtendedFloat::QUIET_BIT) != 0; }

// One NaN operand comes back quieted; of two, a quiet one before a signalling one, else the
// one with the larger significand.
constexpr ExtendedFloat propagatedNaN(ExtendedFloat a, ExtendedFloat b) {
  if (!b.isNaN()) return quieted(a);
  if (!a.isNaN()) return quieted(b);
  if (isQuiet(a) != isQuiet(b)) return isQuiet(a) ? a : b;
  const ExtendedFloat qa = quieted(a), qb = quieted(b);
  if (qa.significand() != qb.significand()) return qa.significand() > qb.significand() ? qa : qb;
  return qa.negative() ? qb : qa;  // equal significands: the positive one
}

// v shifted right, the bits shifted out kept as one sticky bit in the lowest place.
constexpr U128 shiftedRightSticky(U128 v, int shift) {
  if (shift <= 0) return v;
  if (shift >= 128) return v != 0 ? 1 : 0;
  const U128 dropped = v & ((U128{1} << shift) - 1);
  return (v >> shift) | (dropped != 0 ? 1 : 0);
}

// (high + low / 2^64) x 2^(exponent - BIAS - 63), high normalized and low's lowest bit
// sticky, rounded to nearest even in the format's range.
constexpr ExtendedFloat rounded(bool negative, int exponent, std::uint64_t high, std::uint64_t low) {
  if (exponent >= ExtendedFloat::MAX_BIASED_EXPONENT) return infinity(negative);
  if (exponent < 1) {
    const U128 v = shiftedRightSticky((U128{high} << 64) | low, 1 - exponent);
    high = static_cast<std::uint64_t>(v >> 64);
    low = static_cast<std::uint64_t>(v);
    exponent = 0;
  }
  if (low > HALF || (low == HALF && (high & 1) != 0)) {
    ++high;
    if (high == 0) {  // carried out of a normal significand
      high = ExtendedFloat::INTEGER_BIT;
      if (++exponent == ExtendedFloat::MAX_BIASED_EXPONENT) return infinity(negative);
    } else if (exponent == 0 && (high & ExtendedFloat::INTEGER_BIT) != 0) {
      exponent = 1;  // the largest subnormal rounded up to the smallest normal
    }
  }
  return ExtendedFloat::fromBits(static_cast<std::uint16_t>(signField(negative) | exponent), high);
}

// A normal value (integer bit set, exponent field 1 .. 0x7ffe): the common case, which the
// operations below take on a short path.
constexpr bool isNormal(ExtendedFloat x) {
  return static_cast<unsigned>(x.biasedExponent() - 1) < ExtendedFloat::MAX_BIASED_EXPONENT - 1 &&
         (x.significand() & ExtendedFloat::INTEGER_BIT) != 0;
}

// rounded() for a result far from the range's edges, where neither a subnormal nor an
// overflow can come out; the rest goes to rounded().
[[gnu::always_inline]] constexpr ExtendedFloat roundedNormal(bool negative, int exponent, std::uint64_t high, std::uint64_t low) {
  if (exponent < 1 || exponent >= ExtendedFloat::MAX_BIASED_EXPONENT - 1) return rounded(negative, exponent, high, low);
  if (low > HALF || (low == HALF && (high & 1) != 0)) {
    if (++high == 0) {
      high = ExtendedFloat::INTEGER_BIT;
      ++exponent;
    }
  }
  return ExtendedFloat::fromBits(static_cast<std::uint16_t>(signField(negative) | exponent), high);
}

// The product of two finite non-zero values, their significands normalized.
[[gnu::always_inline]] constexpr ExtendedFloat productOfUnpacked(Unpacked x, Unpacked y) {
  U128 p = U128{x.significand} * y.significand;  // in [2^126, 2^128)
  int exponent = x.exponent + y.exponent - ExtendedFloat::BIAS + 1;
  if ((p >> 127) == 0) {
    p <<= 1;
    --exponent;
  }
  return roundedNormal(x.negative != y.negative, exponent, static_cast<std::uint64_t>(p >> 64),
                       static_cast<std::uint64_t>(p));
}

constexpr ExtendedFloat generalProduct(ExtendedFloat a, ExtendedFloat b) {
  const bool negative = a.negative() != b.negative();
  if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
  if (a.isInf() || b.isInf()) return a.isZero() || b.isZero() ? defaultNaN() : infinity(negative);
  if (a.isZero() || b.isZero()) return zero(negative);
  return productOfUnpacked(unpack(a), unpack(b));
}

[[gnu::always_inline]] constexpr ExtendedFloat product(ExtendedFloat a, ExtendedFloat b) {
  if (!isNormal(a) || !isNormal(b)) return generalProduct(a, b);
  return productOfUnpacked({a.negative(), a.biasedExponent(), a.significand()},
                           {b.negative(), b.biasedExponent(), b.significand()});
}

constexpr ExtendedFloat quotient(ExtendedFloat a, ExtendedFloat b) {
  const bool negative = a.negative() != b.negative();
  if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
  if (a.isInf()) return b.isInf() ? defaultNaN() : infinity(negative);
  if (b.isInf()) return zero(negative);
  if (b.isZero()) return a.isZero() ? defaultNaN() : infinity(negative);
  if (a.isZero()) return zero(negative);
  const Unpacked x = unpack(a), y = unpack(b);
  const U128 dividend = U128{x.significand} << 64;
  const U128 q = dividend / y.significand;
  const auto remainder = static_cast<std::uint64_t>(dividend % y.significand);
  const int exponent = x.exponent - y.exponent + ExtendedFloat::BIAS;
  if ((q >> 64) != 0) {  // 65 quotient bits: the last one is the rounding bit
    const std::uint64_t low = (static_cast<std::uint64_t>(q) & 1) << 63 | (remainder != 0 ? 1 : 0);
    return rounded(negative, exponent, static_cast<std::uint64_t>(q >> 1), low);
  }
  // 64 quotient bits: the rounding bit is the next one of the division.
  const U128 twice = U128{remainder} << 1;
  const bool roundingBit = twice >= y.significand;
  const bool sticky = (roundingBit ? twice - y.significand : twice) != 0;
  const std::uint64_t low = (roundingBit ? HALF : 0) | (sticky ? 1 : 0);
  return rounded(negative, exponent - 1, static_cast<std::uint64_t>(q), low);
}

constexpr bool largerMagnitude(const Unpacked& a, const Unpacked& b) {
  return a.exponent != b.exponent ? a.exponent > b.exponent : a.significand > b.significand;
}

// The sum of two finite non-zero values.
[[gnu::always_inline]] constexpr ExtendedFloat sumOfUnpacked(Unpacked x, Unpacked y) {
  if (largerMagnitude(y, x)) {
    const Unpacked t = x;
    x = y;
    y = t;
  }
  const U128 larger = U128{x.significand} << 64;
  const U128 smaller = shiftedRightSticky(U128{y.significand} << 64, x.exponent - y.exponent);
  if (x.negative == y.negative) {
    U128 total = larger + smaller;
    int exponent = x.exponent;
    if (total < larger) {  // carried out of 128 bits: one place more, the carry as the new top bit
      total = (total >> 1) | (total & 1) | (U128{1} << 127);
      ++exponent;
    }
    return roundedNormal(x.negative, exponent, static_cast<std::uint64_t>(total >> 64), static_cast<std::uint64_t>(total));
  }
  U128 difference = larger - smaller;
  if (difference == 0) return zero(false);  // x - x is +0 when rounding to nearest
  const int shift = leadingZeros(difference);
  difference <<= shift;
  return roundedNormal(x.negative, x.exponent - shift, static_cast<std::uint64_t>(difference >> 64),
                       static_cast<std::uint64_t>(difference));
}

constexpr ExtendedFloat generalSum(ExtendedFloat a, ExtendedFloat b) {
  if (a.isNaN() || b.isNaN()) return propagatedNaN(a, b);
  if (a.isInf()) return b.isInf() && a.negative() != b.negative() ? defaultNaN() : a;
  if (b.isInf()) return b;
  if (a.isZero() && b.isZero()) return zero(a.negative() && b.negative());
  if (a.isZero()) return b;
  if (b.isZero()) return a;
  return sumOfUnpacked(unpack(a), unpack(b));
}

[[gnu::always_inline]] constexpr ExtendedFloat sum(ExtendedFloat a, ExtendedFloat b) {
  if (!isNormal(a) || !isNormal(b)) return generalSum(a, b);
  return sumOfUnpacked({a.negative(), a.biasedExponent(), a.significand()},
                       {b.negative(), b.biasedExponent(), b.significand()});
}

// The value rounded to an IEEE binary format of this precision (hidden bit included) and
// exponent width, as that format's bits.
constexpr std::uint64_t generalNarrowedBits(ExtendedFloat x, int precision, int exponentBits) {
  const int fractionBits = precision - 1;
  const int bias = (1 << (exponentBits - 1)) - 1;
  const std::uint64_t maxField = (std::uint64_t{1} << exponentBits) - 1;
  const std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
  const std::uint64_t sign = x.negative() ? std::uint64_t{1} << (fractionBits + exponentBits) : 0;
  const std::uint64_t infinityBits = sign | maxField << fractionBits;
  if (x.isNaN())
    return infinityBits | std::uint64_t{1} << (fractionBits - 1) | ((x.significand() >> (64 - precision)) & fractionMask);
  if (x.isInf()) return infinityBits;
  if (x.isZero()) return sign;
  const Unpacked u = unpack(x);
  int exponent = u.exponent - ExtendedFloat::BIAS + bias;  // the narrow format's, for the top bit
  int shift = 64 - precision;
  if (exponent < 1) shift += 1 - exponent;  // a subnormal keeps fewer bits
  if (shift > 64) return sign;              // below half the smallest subnormal
  std::uint64_t kept = shift == 64 ? 0 : u.significand >> shift;
  const std::uint64_t rest = shift == 64 ? u.significand : u.significand & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  if (exponent < 1) return sign | kept;  // reaching 2^fractionBits makes it the smallest normal
  if ((kept >> precision) != 0) {
    kept >>= 1;
    ++exponent;
  }
  if (static_cast<std::uint64_t>(exponent) >= maxField) return infinityBits;
  return sign | static_cast<std::uint64_t>(exponent) << fractionBits | (kept & fractionMask);
}

// generalNarrowedBits with a short path for a normal value whose result is normal too, or
// one that rounds up to infinity.
[[gnu::always_inline]] constexpr std::uint64_t narrowedBits(ExtendedFloat x, int precision, int exponentBits) {
  if (isNormal(x)) {
    const int fractionBits = precision - 1;
    const int bias = (1 << (exponentBits - 1)) - 1;
    const int maxField = (1 << exponentBits) - 1;
    const int exponent = x.biasedExponent() - ExtendedFloat::BIAS + bias;
    if (exponent >= 1 && exponent < maxField) {
      const int shift = 64 - precision;
      std::uint64_t kept = x.significand() >> shift;
      const std::uint64_t rest = x.significand() & ((std::uint64_t{1} << shift) - 1);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
      // kept has its top bit at 2^fractionBits, or 2^precision after a carry: adding it
      // unmasked moves the exponent up by one, to infinity's field at the top.
      const std::uint64_t sign = x.negative() ? std::uint64_t{1} << (fractionBits + exponentBits) : 0;
      return sign | ((static_cast<std::uint64_t>(exponent - 1) << fractionBits) + kept);
    }
  }
  return generalNarrowedBits(x, precision, exponentBits);
}

// -1, 0 or 1 for ordered values; 2 when either is a NaN.
constexpr int ordering(ExtendedFloat a, ExtendedFloat b) {
  if (a.isNaN() || b.isNaN()) return 2;
  if (a.isZero() && b.isZero()) return 0;
  if (a.negative() != b.negative()) return a.negative() ? -1 : 1;
  int magnitudeOrder = 0;
  if (a.biasedExponent() != b.biasedExponent())
    magnitudeOrder = a.biasedExponent() < b.biasedExponent() ? -1 : 1;
  else if (a.significand() != b.significand())
    magnitudeOrder = a.significand() < b.significand() ? -1 : 1;
  return a.negative() ? -magnitudeOrder : magnitudeOrder;
}

}  // namespace extended_detail

[[gnu::always_inline]] constexpr ExtendedFloat ExtendedFloat::fromDouble(double value) {
  const auto bits = __builtin_bit_cast(std::uint64_t, value);
  const std::uint16_t sign = (bits >> 63) != 0 ? 0x8000 : 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7ff) {
    const std::uint64_t quiet = fraction != 0 ? QUIET_BIT : 0;  // a NaN is quieted on loading
    return fromBits(sign | MAX_BIASED_EXPONENT, INTEGER_BIT | quiet | fraction << 11);
  }
  if (exponent == 0) {
    if (fraction == 0) return fromBits(sign, 0);
    const int shift = extended_detail::leadingZeros(fraction);
    return fromBits(static_cast<std::uint16_t>(sign | (BIAS - 1011 - shift)), fraction << shift);
  }
  return fromBits(static_cast<std::uint16_t>(sign | (exponent - 1023 + BIAS)), INTEGER_BIT | fraction << 11);
}

[[gnu::always_inline]] constexpr double ExtendedFloat::toDouble() const {
  return __builtin_bit_cast(double, extended_detail::narrowedBits(*this, 53, 11));
}

[[gnu::always_inline]] constexpr float ExtendedFloat::toFloat() const {
  return __builtin_bit_cast(float, static_cast<std::uint32_t>(extended_detail::narrowedBits(*this, 24, 8)));
}

constexpr ExtendedFloat::operator std::uint64_t() const {
  if (isNaN() || negative() || isZero()) return 0;
  const int power = extended_detail::unpack(*this).exponent - BIAS;  // of the top bit
  if (power < 0) return 0;
  if (power > 63) return ~std::uint64_t{0};
  return extended_detail::unpack(*this).significand >> (63 - power);
}

constexpr int ExtendedFloat::compare(ExtendedFloat a, ExtendedFloat b) { return extended_detail::ordering(a, b); }

// a x b, rounded once to nearest even.
[[gnu::always_inline]] constexpr ExtendedFloat operator*(ExtendedFloat a, ExtendedFloat b) { return extended_detail::product(a, b); }
// a / b, rounded once to nearest even.
constexpr ExtendedFloat operator/(ExtendedFloat a, ExtendedFloat b) { return extended_detail::quotient(a, b); }
// a + b, rounded once to nearest even.
[[gnu::always_inline]] constexpr ExtendedFloat operator+(ExtendedFloat a, ExtendedFloat b) { return extended_detail::sum(a, b); }

}  // namespace brivel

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

// The value rounded once to the nearest float, as a store from the x87 into a float does;
// a NaN stays a NaN. Beyond FLT_MAX the result is +-FLT_MAX up to halfway to 2^128 and
// +-infinity from there on, as the IEEE conversion gives (written out, because an
// out-of-range conversion is undefined in C++). A double converts to the extended format
// exactly, so roundToFloat(Extended(d)) rounds d only once too, as roundToFloat(d) does.
// The extended forms exist wherever long double is the x87 format, whichever of them
// Extended names in a build.
float roundToFloat(double value);
float roundToFloat(ExtendedFloat value);
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
float roundToFloat(long double value);
#endif

}  // namespace brivel
