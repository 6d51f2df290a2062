// 128-bit unsigned integers for the exact number forms (number_format.cpp for doubles,
// long_double_output.cpp for long doubles): the powers of five and ten that fit, and the
// bit counts both need.
#pragma once

#include <cstdint>

namespace brivel::wide {

using U128 = unsigned __int128;

constexpr int MAX_POWER_OF_TEN = 38;   // 10^38 < 2^128 < 10^39
constexpr int MAX_POWER_OF_FIVE = 55;  // 5^55 < 2^128 < 5^56

// base^0 .. base^COUNT, and for each the largest factor whose product with it does not
// overflow 128 bits.
template <int COUNT>
struct Powers {
  U128 value[COUNT + 1];
  U128 limit[COUNT + 1];
  constexpr explicit Powers(unsigned base) : value(), limit() {
    U128 power = 1;
    for (int i = 0; i <= COUNT; ++i, power *= base) {
      value[i] = power;
      limit[i] = ~U128{0} / power;
    }
  }
};

inline constexpr Powers<MAX_POWER_OF_TEN> TENS(10);
inline constexpr Powers<MAX_POWER_OF_FIVE> FIVES(5);

// The bits n needs: 0 for 0.
inline int bitLength(U128 n) {
  const auto high = static_cast<std::uint64_t>(n >> 64), low = static_cast<std::uint64_t>(n);
  if (high != 0) return 128 - __builtin_clzll(high);
  return low != 0 ? 64 - __builtin_clzll(low) : 0;
}

// The zero bits below n's lowest one bit; n is not 0.
inline int trailingZeroBits(U128 n) {
  const auto low = static_cast<std::uint64_t>(n);
  return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(n >> 64));
}

}  // namespace brivel::wide
