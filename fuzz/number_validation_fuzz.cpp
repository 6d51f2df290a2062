// Fuzzes the number validators with arbitrary texts. Checked: every status code points
// into the text at a place that fits its kind; an accepted integer is the one atol reads
// from the text without its spaces; an accepted real is the double stringToDouble
// reads, bit for bit, and close to the correctly rounded value for short texts.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include <brivel/input/number_validation.h>
#include <brivel/text/number_parse.h>

namespace brivel {
namespace {

using fuzzing::check;

std::string withoutSpaces(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ') kept += c;
  }
  return kept;
}

void checkCode(std::int16_t code, const std::string& text) {
  const bool allSpaces = text.find_first_not_of(' ') == std::string::npos;
  check((code == ENTRY_EMPTY) == allSpaces, "ENTRY_EMPTY exactly for empty or blank texts", text);
  if (code > 0) {
    const std::size_t index = static_cast<std::size_t>(code - 1);
    check(index < text.size() && text[index] != ' ', "an invalid character is a character", text);
  } else if (code < 0 && code != ENTRY_EMPTY) {
    check(static_cast<std::size_t>(-code - 1) <= text.size(), "a missing number is in or just after the text", text);
  }
}

void checkInteger(const std::string& text, const String& s) {
  std::int32_t value = 0;
  std::int16_t code = 0;
  validateInteger(s, value, code);
  checkCode(code, text);
  if (code == 0) {
    const std::string packed = withoutSpaces(text);
    check(stringToLong(String(packed.c_str())) == value, "validateInteger agrees with atol", text);
  }
  std::int16_t narrow = 0;
  std::int16_t narrowCode = 0;
  validateInteger(s, narrow, narrowCode);
  check(narrowCode == code && narrow == static_cast<std::int16_t>(value), "16-bit form is the low bits", text);
}

void checkReal(const std::string& text, const String& s) {
  double value = 0;
  std::int16_t code = 0;
  validateReal(s, value, code);
  checkCode(code, text);
  float single = 0;
  std::int16_t singleCode = 0;
  validateReal(s, single, singleCode);
  check(singleCode == code, "float form has the same code", text);
  if (code != 0) return;
  const double read = stringToDouble(s);
  check(std::memcmp(&read, &value, sizeof read) == 0, "stringToDouble gives the validated double", text);
  const float readSingle = stringToFloat(s);
  check(std::memcmp(&readSingle, &single, sizeof single) == 0, "stringToFloat gives the validated float", text);
  // Digit by digit is not correctly rounded, but on short texts it stays close.
  const double correct = std::strtod(withoutSpaces(text).c_str(), nullptr);
  const double a = std::fabs(correct);
  if (text.size() <= 100 && a > 1e-290 && a < 1e290) {
    check(std::fabs(value - correct) <= 1e-12 * a, "validated value near the correctly rounded one", text);
  }
}

}  // namespace
}  // namespace brivel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = brivel::fuzzing::textOf(data, size);
  const brivel::String s(text.c_str());
  brivel::checkInteger(text, s);
  brivel::checkReal(text, s);
  const auto length = static_cast<std::int16_t>(text.size() < 32767 ? text.size() : 32767);
  for (std::int16_t i = -1; i <= length && i < 64; ++i) {
    const std::int16_t digit = brivel::digitValue(s, i);
    const bool isDigit = i >= 0 && i < length && text[i] >= '0' && text[i] <= '9';
    brivel::fuzzing::check((digit >= 0) == isDigit, "digitValue is non-negative for digits only", text);
  }
  return 0;
}
