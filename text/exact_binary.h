// The exact binary value of a long double and the big integers its exact decimal digits
// are computed with: products with small factors, shifts and floored divisions by small
// divisors. Shared by the long double output (for the values its 128-bit short path does
// not take) and the tests' reference form of that output.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace brivel::exact_binary {

// A non-negative integer of any size, little-endian 32-bit limbs. Only what exact decimal
// digits of a binary value need: products with small factors, shifts and divisions by
// small divisors, each floored.
class BigInteger {
 public:
  // high x 2^64 + low.
  BigInteger(std::uint64_t high, std::uint64_t low) {
    for (std::uint64_t part : {low, high}) {
      limbs_.push_back(static_cast<std::uint32_t>(part));
      limbs_.push_back(static_cast<std::uint32_t>(part >> 32));
    }
    trim();
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  // Floors the quotient in place; returns the remainder.
  std::uint32_t divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      std::uint64_t part = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(part / divisor);
      remainder = part % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
  }

  void shiftLeft(int bits) {
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
    int rest = bits % 32;
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      std::uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  void shiftRight(int bits) {
    auto whole = static_cast<std::size_t>(bits / 32);
    if (whole >= limbs_.size()) {
      limbs_.clear();
      return;
    }
    limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
    int rest = bits % 32;
    if (rest != 0) {
      for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << (32 - rest) : 0u;
        limbs_[i] = (limbs_[i] >> rest) | high;
      }
    }
    trim();
  }

  void addOne() {
    for (std::uint32_t& limb : limbs_) {
      if (++limb != 0) return;
    }
    limbs_.push_back(1);
  }

  std::string decimal() const {
    BigInteger rest = *this;
    std::string digits;
    while (!rest.limbs_.empty()) {
      std::uint32_t chunk = rest.divide(1000000000u);
      for (int i = 0; i < 9; ++i, chunk /= 10) digits += static_cast<char>('0' + chunk % 10);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits.empty()) digits = "0";
    std::reverse(digits.begin(), digits.end());
    return digits;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

constexpr std::uint32_t FIVE_TO_THE_13 = 1220703125u;  // the largest power of 5 in 32 bits

inline void multiplyByPowerOfFive(BigInteger& number, int exponent) {
  for (; exponent >= 13; exponent -= 13) number.multiply(FIVE_TO_THE_13);
  for (; exponent > 0; --exponent) number.multiply(5);
}

// Successive floored divisions equal one floored division by their product.
inline void divideByPowerOfFive(BigInteger& number, int exponent) {
  for (; exponent >= 13; exponent -= 13) number.divide(FIVE_TO_THE_13);
  for (; exponent > 0; --exponent) number.divide(5);
}

// A positive finite value as (high x 2^64 + low) x 2^exponent, all exact: 128 bits hold the
// mantissa of every long double, the x87's 64 and the 113 of IEEE quadruple precision
// (aarch64's long double) alike.
struct BinaryValue {
  std::uint64_t high;
  std::uint64_t low;
  int exponent;
};

inline BinaryValue binaryValueOf(long double magnitude) {
  int exponent = 0;
  const long double fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1)
  const long double top = std::ldexp(fraction, 64);
  const auto high = static_cast<std::uint64_t>(top);
  const auto low = static_cast<std::uint64_t>(std::ldexp(top - static_cast<long double>(high), 64));
  return {high, low, exponent - 128};
}

// floor(x * 2^doublings / 10^unit), where that is
// mantissa * 2^(exponent + doublings - unit) * 5^(-unit).
inline BigInteger scaledDown(BinaryValue value, int doublings, int unit) {
  BigInteger number(value.high, value.low);
  int twos = value.exponent + doublings - unit;
  if (unit < 0) multiplyByPowerOfFive(number, -unit);
  if (twos > 0) number.shiftLeft(twos);
  if (twos < 0) number.shiftRight(-twos);
  if (unit > 0) divideByPowerOfFive(number, unit);
  return number;
}

// The value rounded half up to a multiple of 10^unit, as that multiple:
// floor(x / 10^unit + 1/2) = floor((floor(2x / 10^unit) + 1) / 2).
inline std::string roundedDigits(BinaryValue value, int unit) {
  BigInteger number = scaledDown(value, 1, unit);
  number.addOne();
  number.shiftRight(1);
  return number.decimal();
}

// The power of ten of the first significant digit of the exact value. The floating-point
// logarithm is only a first guess; the count of exact digits settles it.
inline int decimalExponent(BinaryValue value, long double magnitude) {
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  for (;;) {
    // floor(x / 10^exponent) has exactly one digit, not 0, when the exponent is right.
    std::string digits = scaledDown(value, 0, exponent).decimal();
    if (digits == "0") {
      --exponent;
    } else if (digits.size() > 1) {
      exponent += static_cast<int>(digits.size()) - 1;
    } else {
      return exponent;
    }
  }
}

}  // namespace brivel::exact_binary
