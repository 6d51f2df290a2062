// Fuzzes the readers with arbitrary texts. Checked: stringToLong is the C library's
// strtol cut to 32 bits wherever strtol does not overflow; stringToInt is its low 16
// bits; digitAt marks exactly the digits; stringToDouble gives the validated double, bit
// for bit, for every text validateReal accepts.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include <brivel/input/number_validation.h>
#include <brivel/text/number_parse.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using brivel::fuzzing::check;
  const std::string text = brivel::fuzzing::textOf(data, size);
  const brivel::String s(text.c_str());

  const std::int32_t value = brivel::stringToLong(s);
  errno = 0;
  const long reference = std::strtol(text.c_str(), nullptr, 10);
  if (errno == 0) {
    check(value == static_cast<std::int32_t>(static_cast<std::uint32_t>(reference)), "stringToLong is strtol, wrapped", text);
  }
  check(brivel::stringToInt(s) == static_cast<std::int16_t>(value), "stringToInt is the low 16 bits", text);
  check(brivel::toLong(s) == value, "toLong forwards", text);

  const auto length = static_cast<std::int16_t>(text.size() < 32767 ? text.size() : 32767);
  for (std::int16_t i = -1; i <= length && i < 64; ++i) {
    const bool isDigit = i >= 0 && i < length && text[i] >= '0' && text[i] <= '9';
    check((brivel::digitAt(s, i) >= 0) == isDigit, "digitAt is non-negative for digits only", text);
  }

  const double read = brivel::stringToDouble(s);
  const float readSingle = brivel::stringToFloat(s);
  double validated = 0;
  std::int16_t code = 1;
  brivel::validateReal(s, validated, code);
  if (code == 0) {
    check(std::memcmp(&read, &validated, sizeof read) == 0, "stringToDouble gives the validated double", text);
  }
  if (std::fabs(read) <= 3.4e38) {
    check(static_cast<float>(read) == readSingle, "stringToFloat rounds stringToDouble", text);
  }
  return 0;
}
