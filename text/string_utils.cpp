// The free functions over String: pieces, lengths, character codes and the search.
#include <brivel/text/string_utils.h>

#include <cstring>

#include <brivel/numeric/numeric.h>

namespace brivel {
namespace {

constexpr int kPositionLimit = 32767;

}  // namespace

String substringFrom(const String& s, std::int16_t pos) {
  // The span stops at the terminator and copies at most 257 characters, so asking for
  // 256 positions more is "to the end"; positions stop at the 16-bit limit.
  const int last = pos + (MAX_SPAN_LENGTH - 1);
  const auto to = static_cast<std::int16_t>(last > kPositionLimit ? kPositionLimit : last);
  return String::fromWorkBuffer(s.spanInWorkBuffer(pos, to));
}

std::int16_t stringLength(const String& s) { return length(s); }

String charToString(std::int16_t code) {
  const char one[2] = {static_cast<char>(code & 0xff), '\0'};
  return String(one);
}

String findText(const String& text, const String& wanted) {
  if (wanted.chars()[0] == '\0' || !std::strstr(text.chars(), wanted.chars())) return String();
  return wanted;
}

// The bounds below are the codes of the one-character texts "A", "z", "Z", "a", "0" and
// "9", written as character constants so that no String is built for them.
std::int16_t letterCase(const String& s) {
  const std::int16_t c = charCode(s);
  if (c < 'A' || c > 'z') return 0;
  if (c > 'Z' && c < 'a') return 0;
  // The pivot 95 lies between 'Z' (90) and 'a' (97): upper case lies below it, giving +1.
  return signOf(static_cast<float>(95 - c));
}

std::int16_t isDigitChar(const String& s) {
  const std::int16_t c = charCode(s);
  return c < '0' || c > '9' ? 0 : 1;
}

}  // namespace brivel
