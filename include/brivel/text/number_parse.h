// Text to number. None of these reports an error: text that is not a number yields the
// value read up to the first character that fits nowhere.
//
// stringToLong follows atol: leading white space (codes 9..13 and 32), one optional sign,
// then decimal digits up to the first other character, accumulated modulo 2^32
// ('4294967297' gives 1). Text without digits gives 0. stringToInt keeps the low 16 bits
// of that ('70000' gives 4464, '32768' gives -32768).
//
// stringToDouble reads the grammar of validateReal with the same digit-by-digit
// arithmetic (each step in the x87's extended format on every CPU, stored as a double),
// so for every text that validateReal accepts it gives the same double, bit for bit;
// '0.3' gives 0.30000000000000004. Only spaces (code 32) are skipped, before the number and between
// its characters; a tab ends the reading. Where validateReal would report an error the
// reading stops and yields what it has:
//  - a character that fits nowhere in the whole part: the value without its sign
//    ('-12x' gives 12);
//  - in the fraction: the signed value so far ('-1.5x' gives -1.5, '3.1.4' gives 3.1);
//  - a mark with no mantissa digit before it: 1.0 with the sign ('E5' gives 1.0, '-E5'
//    gives -1.0), or 0.0 after a point ('.E5');
//  - an exponent that is missing or followed by anything else: the mantissa, unscaled
//    ('1E' and '1E5x' give 1.0);
//  - '.', '-.' and texts of spaces or a lone sign give 0.0 or -0.0 as read.
// stringToFloat is stringToDouble rounded to the nearest float.
//
// Out-of-range choices (shared with validateReal): an exponent such as E400 gives
// +-infinity and E-400 gives +-0 (or a subnormal); exponent digits beyond 32767 are held
// there instead of wrapping around; a zero mantissa stays zero for any exponent; a whole
// part of more than about 309 digits overflows to infinity, which stays; fraction digits
// beyond about 324 places add nothing; stringToFloat is +-infinity beyond the float range.
#pragma once

#include <cstdint>

#include <brivel/text/string.h>

namespace brivel {

// The integer at the start of s, as atol reads it, in its low 16 bits.
std::int16_t stringToInt(const String& s);
// The integer at the start of s, as atol reads it.
std::int32_t stringToLong(const String& s);
// The real number s holds, read as far as it goes, rounded to float.
float stringToFloat(const String& s);
// The real number s holds, read as far as it goes.
double stringToDouble(const String& s);

// Second name of stringToInt, the same behaviour; prefer stringToInt, which says what it reads.
std::int16_t toInt(const String& s);
// Second name of stringToLong, the same behaviour; prefer stringToLong, which says what it reads.
std::int32_t toLong(const String& s);
// Second name of stringToFloat, the same behaviour; prefer stringToFloat, which says what it reads.
float toFloat(const String& s);
// Second name of stringToDouble, the same behaviour; prefer stringToDouble, which says what it reads.
double toDouble(const String& s);

// The digit at pos: 0..9 for '0'..'9'; -1 outside the text or above '9'; the character
// code minus 48 below '0' (a space gives -16, bytes 128..255 give -176..-49).
std::int16_t digitAt(const String& s, std::int16_t pos);

}  // namespace brivel
