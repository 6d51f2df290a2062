// The number validators: a typed text to a number, or the exact place where it is wrong.
//
// Entry status code (signed 16-bit): 0 valid, the value stored; ENTRY_EMPTY nothing entered
// (the text is empty or holds only spaces); n > 0 an invalid character at index n - 1;
// other n < 0 a number missing at index -n - 1, where a digit was expected. The magnitude
// is the 1-based position of that place, for drawing a marker under it.
//
// Grammar: leading spaces, one optional sign, then digits with spaces allowed anywhere;
// a real may have one '.' and an exponent 'e' or 'E' with its own spaces and sign. Only
// the space (code 32) counts as a space. The validators print nothing.
//
// Both validators set the value to 0 first; after an error it holds what had been
// accumulated. validateInteger accumulates modulo 2^32 ('2147483648' gives -2147483648,
// '4294967297' gives 1); its 16-bit form keeps the low 16 bits with no range check.
//
// validateReal works digit by digit (value x 10 + d, then d x 0.1, 0.01, ...), each step
// formed in the x87's extended format (on every CPU) and stored as a double, and is not
// correctly rounded: '0.3' gives 0.30000000000000004. stringToDouble reads the same texts
// with the same arithmetic and gives the same double for every text accepted here.
//
// Out-of-range choices (the grammar does not catch them; the code stays 0):
//  - an exponent such as E400 gives +-infinity, E-400 gives +-0 (or a subnormal), with the
//    sign of the mantissa; a zero mantissa stays zero for any exponent;
//  - an exponent digit string beyond 32767 is held at 32767 rather than wrapping around,
//    so '1e99999' is infinity and '1e-99999' is zero;
//  - a whole part of more than about 309 digits overflows to infinity; fraction digits
//    beyond about 324 places add nothing;
//  - the float form rounds the double to the nearest float: beyond the float range it is
//    +-infinity, below it +-0 or a subnormal float;
//  - a text longer than 32766 characters is read whole, but a place past index 32766 is
//    reported as index 32766 (codes 32767 and -32767), since a status code holds no more.
#pragma once

#include <cstdint>

#include <brivel/text/string.h>

namespace brivel {

// The status code of an entry with nothing in it.
constexpr std::int16_t ENTRY_EMPTY = static_cast<std::int16_t>(0x8000);

// The digit at index: 0..9 for '0'..'9'; -1 outside the text or above '9'; the character
// code minus 48 below '0' (bytes 128..255 count as negative codes). Test only the sign.
std::int16_t digitValue(String text, std::int16_t index);

// Checks text as an integer: code 0 and the value, or the code of its first fault.
void validateInteger(const String& text, std::int32_t& value, std::int16_t& code);
// As the 32-bit validateInteger, keeping the low 16 bits of the value.
void validateInteger(const String& text, std::int16_t& value, std::int16_t& code);
// Checks text as a real number: code 0 and the value, or the code of its first fault.
void validateReal(const String& text, double& value, std::int16_t& code);
// As the double validateReal, rounding the value to float.
void validateReal(const String& text, float& value, std::int16_t& code);

}  // namespace brivel
