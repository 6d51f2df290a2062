// The bits of a double, for tests that compare results bit for bit (so that -0.0 differs
// from 0.0 and every last place counts).
#pragma once

#include <cstdint>
#include <cstring>

namespace brivel::testing {

inline std::uint64_t bitsOf(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

}  // namespace brivel::testing
