// Code page 437, the character set of the PC's screen and keyboard, and its Unicode
// equivalents for a UTF-8 terminal. The tables are made at build time from iconv's CP437
// converter (text/cp437/make_cp437_table.cpp); nothing is converted at run time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brivel {

// The Unicode code point shown for a CP437 byte. Bytes 1 to 31 and 127 are the PC's
// glyphs (☺, ♪, ⌂, ...); 0 is a space.
char32_t cp437ToUnicode(unsigned char byte);

// The UTF-8 form of a CP437 byte.
const std::string& cp437ToUtf8(unsigned char byte);
// The same bytes in static storage, for output paths that append them to a buffer.
std::string_view cp437Utf8View(unsigned char byte);

// The CP437 byte of a code point, or -1 when code page 437 has no such character. ASCII
// maps to itself (control codes included).
int unicodeToCp437(char32_t codePoint);

}  // namespace brivel
