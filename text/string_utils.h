// Free functions over String: pieces by position, length, one-character texts and codes,
// a search, and tests on the first character. Positions are 0-based; a request outside
// the text yields the empty String or 0. A character code is the byte read as a signed
// 8-bit value (bytes 128..255 are -128..-1).
#pragma once

#include <cstdint>

#include "text/string.h"

namespace brivel {

String substring(String s, std::int16_t from, std::int16_t to);
String substringFrom(String s, std::int16_t pos);
std::int16_t length(String s);
std::int16_t stringLength(String s);
String charToString(std::int16_t code);
std::int16_t charCode(String s);
String findText(String text, String wanted);
std::int16_t letterCase(String s);
std::int16_t isDigitChar(String s);

}  // namespace brivel
