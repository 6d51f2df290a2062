// The extended format's powers of ten, built exactly from 192-bit steps through the
// powers of five, and the rounding of each numeric type to a float.
#include <brivel/numeric/extended_float.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace brivel {
namespace {

using extended_detail::U128;

// The powers of ten whose rounding is not 0 or infinity.
constexpr int kLowestPower = -4951;
constexpr int kHighestPower = 4932;

// A positive number as a 192-bit integer (top bit set) times 2^exponent, for stepping
// through the powers of five. Each step cuts the bits below the 192nd, so the error grows
// by less than one unit of the last place a step: after the 4951 steps to the end of the
// range, the 64 bits kept and the rounding bit are still those of the exact power, as long
// as the bits after the rounding bit are not all zeros or all ones for 100 places, which no
// power of ten in the range comes near (the differential test checks every one of them
// against the x87's correctly rounded strtold).
struct WideValue {
  std::uint64_t limb[3];  // limb[2] the highest
  int exponent;

  void timesFive() {
    std::uint64_t carry = 0;
    for (std::uint64_t& l : limb) {
      const U128 p = U128{l} * 5 + carry;
      l = static_cast<std::uint64_t>(p);
      carry = static_cast<std::uint64_t>(p >> 64);
    }
    // The carry holds the 2 or 3 bits above the 192: shift them in, cut the lowest.
    const int shift = 64 - extended_detail::leadingZeros(carry);
    limb[0] = limb[0] >> shift | limb[1] << (64 - shift);
    limb[1] = limb[1] >> shift | limb[2] << (64 - shift);
    limb[2] = limb[2] >> shift | carry << (64 - shift);
    exponent += shift;
  }

  void dividedByFive() {
    std::uint64_t quotient[4];  // quotient[3] the highest; one limb below the dividend's
    std::uint64_t remainder = 0;
    for (int i = 3; i >= 0; --i) {
      const U128 part = U128{remainder} << 64 | (i > 0 ? limb[i - 1] : 0);
      quotient[i] = static_cast<std::uint64_t>(part / 5);
      remainder = static_cast<std::uint64_t>(part % 5);
    }
    // The quotient's top bit is 2 or 3 places down: shift it up, cut below 192 bits.
    const int shift = extended_detail::leadingZeros(quotient[3]);
    limb[2] = quotient[3] << shift | quotient[2] >> (64 - shift);
    limb[1] = quotient[2] << shift | quotient[1] >> (64 - shift);
    limb[0] = quotient[1] << shift | quotient[0] >> (64 - shift);
    exponent -= shift;
  }

  // This value times 2^twos, rounded.
  ExtendedFloat rounded(int twos) const {
    const std::uint64_t low = limb[1] | (limb[0] != 0 ? 1 : 0);
    return extended_detail::rounded(false, exponent + twos + 128 + ExtendedFloat::BIAS + 63, limb[2], low);
  }
};

constexpr WideValue kOne{{0, 0, std::uint64_t{1} << 63}, -191};

std::vector<ExtendedFloat> powersOfTen() {
  std::vector<ExtendedFloat> powers(kHighestPower - kLowestPower + 1);
  WideValue five = kOne;
  for (int n = 0; n <= kHighestPower; ++n, five.timesFive()) powers[n - kLowestPower] = five.rounded(n);
  five = kOne;
  for (int n = 0; n >= kLowestPower; --n, five.dividedByFive()) powers[n - kLowestPower] = five.rounded(n);
  return powers;
}

}  // namespace

ExtendedFloat ExtendedFloat::powerOfTen(int exponent) {
  if (exponent < kLowestPower) return ExtendedFloat();
  if (exponent > kHighestPower) return extended_detail::infinity(false);
  static const std::vector<ExtendedFloat> powers = powersOfTen();
  return powers[static_cast<std::size_t>(exponent - kLowestPower)];
}

// Halfway between FLT_MAX and 2^128: from here on a value rounds to infinity.
constexpr double kFloatOverflow = 0x1.ffffffp127;

namespace {

template <class E>
float roundedToFloat(E value) {
  using std::fabs;
  using std::isnan;
  using std::signbit;
  const E magnitude = fabs(value);
  if (magnitude <= E(FLT_MAX) || isnan(value)) return static_cast<float>(value);
  const float limit = magnitude < E(kFloatOverflow) ? FLT_MAX : HUGE_VALF;
  return signbit(value) ? -limit : limit;
}

}  // namespace

float roundToFloat(double value) { return roundedToFloat(value); }
float roundToFloat(ExtendedFloat value) { return roundedToFloat(value); }
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
float roundToFloat(long double value) { return roundedToFloat(value); }
#endif

}  // namespace brivel
