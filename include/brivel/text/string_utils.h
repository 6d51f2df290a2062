// Free functions over String: pieces by position, length, one-character texts and codes,
// a search, and tests on the first character. Positions are 0-based; a request outside
// the text yields the empty String or 0. A character code is the byte read as a signed
// 8-bit value (bytes 128..255 are -128..-1).
//
// Every String argument is only read, so each is taken by const reference (a String, a
// text or a standard string may be passed as before).
//
// Pieces are cut through String::spanChars, so one holds at most 257 characters (from its
// first position up to 256 further). Positions are 16-bit: a text longer than 32767
// characters has length 32767 here and its pieces end at position 32767.
#pragma once

#include <cstdint>

#include <brivel/text/string.h>

namespace brivel {

// The characters at positions from..to, both included; to may run past the end. Empty
// when to < from, from < 0 or from >= length(s).
String substring(const String& s, std::int16_t from, std::int16_t to);  // inline, in string.h
// The characters from pos to the end; empty when pos < 0 or pos >= length(s).
String substringFrom(const String& s, std::int16_t pos);
// The count of bytes before the terminator; stringLength is a second name (prefer
// length). Kept, not counted: s.size() is the same count without the 32767 limit.
inline std::int16_t length(const String& s) {
  return static_cast<std::int16_t>(s.size() > 32767 ? 32767 : s.size());
}
// Second name of length, the same count; prefer length.
std::int16_t stringLength(const String& s);
// The one character of the low byte of code; code 0 (the terminator) gives the empty String.
String charToString(std::int16_t code);
// The first character as a signed 8-bit code; 0 for the empty String.
inline std::int16_t charCode(const String& s) {
  return static_cast<std::int8_t>(static_cast<unsigned char>(s.chars()[0]));
}
// A copy of wanted when it is not empty and occurs in text (case-sensitive), else empty.
String findText(const String& text, const String& wanted);
// +1 when the first character is 'A'..'Z', -1 for 'a'..'z', otherwise 0.
std::int16_t letterCase(const String& s);
// 1 when the first character is '0'..'9', otherwise 0.
std::int16_t isDigitChar(const String& s);

}  // namespace brivel
