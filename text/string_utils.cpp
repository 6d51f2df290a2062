#include "text/string_utils.h"

#include <cstring>

#include "numeric/numeric.h"

namespace brivel {
namespace {

constexpr int kPositionLimit = 32767;

// Whether position lies inside the text; only the text up to it is measured, so a short
// piece of a long text stays cheap.
bool insideText(const String& s, int position) {
  return position >= 0 && strnlen(s.chars(), static_cast<std::size_t>(position) + 1) >
                              static_cast<std::size_t>(position);
}

// The piece from..to (to already at most 32767) as its own String.
String piece(const String& s, int from, int to) {
  return String(s.spanChars(static_cast<std::int16_t>(from), static_cast<std::int16_t>(to)));
}

}  // namespace

String substring(String s, std::int16_t from, std::int16_t to) {
  if (to < from || !insideText(s, from)) return String("");
  return piece(s, from, to);
}

String substringFrom(String s, std::int16_t pos) {
  if (!insideText(s, pos)) return String("");
  // The span stops at the terminator and copies at most 257 characters, so asking for
  // 256 positions more is "to the end"; positions stop at the 16-bit limit.
  const int last = pos + (MAX_SPAN_LENGTH - 1);
  return piece(s, pos, last > kPositionLimit ? kPositionLimit : last);
}

std::int16_t length(String s) {
  const std::size_t n = std::strlen(s.chars());
  return static_cast<std::int16_t>(n > static_cast<std::size_t>(kPositionLimit) ? kPositionLimit
                                                                               : n);
}

std::int16_t stringLength(String s) { return length(s); }

String charToString(std::int16_t code) {
  const char one[2] = {static_cast<char>(code & 0xff), '\0'};
  return String(one);
}

std::int16_t charCode(String s) {
  // The first byte read as a signed 8-bit value; the empty text gives its terminator, 0.
  return static_cast<std::int8_t>(static_cast<unsigned char>(s.chars()[0]));
}

String findText(String text, String wanted) {
  if (wanted.chars()[0] == '\0' || !std::strstr(text.chars(), wanted.chars())) return String("");
  return String(wanted.chars());
}

// The bounds below are the codes of the one-character texts "A", "z", "Z", "a", "0" and
// "9", written as character constants so that no String is built for them.
std::int16_t letterCase(String s) {
  const std::int16_t c = charCode(s);
  if (c < 'A' || c > 'z') return 0;
  if (c > 'Z' && c < 'a') return 0;
  // The pivot 95 lies between 'Z' (90) and 'a' (97): upper case lies below it, giving +1.
  return signOf(static_cast<float>(95 - c));
}

std::int16_t isDigitChar(String s) {
  const std::int16_t c = charCode(s);
  return c < '0' || c > '9' ? 0 : 1;
}

}  // namespace brivel
