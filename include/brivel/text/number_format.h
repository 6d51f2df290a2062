// Number to text, the case conversions of a String, and dollar amounts.
//
// The number format: a leading space stands where a minus sign would stand; numbers with
// 0.1 <= |x| < 10^n are written in fixed form, all others (zero included) in exponential
// form with a lower-case 'e' and an exponent of at least two digits. The fixed form shows
// the first n digits of |x| rounded at the n-th decimal place (the digits beyond are cut,
// not rounded again) and drops trailing zeros down to one digit after the point:
//   doubleToString(1.5) is ' 1.5', doubleToString(1e16) is ' 1.000000000000000e+16',
//   doubleToString(2.71828, 3) is ' 2.71', doubleToString(999.9996, 3) is ' 1000.0',
//   doubleToString(0.99999999, 3) is ' 1.0' (the rounding carries into the integer part).
// A float is widened to double and written with at most 8 digits: floatToString(3.14159f)
// is ' 3.1415901'.
//
// Choices where the format is not defined:
//  - digit counts: doubleToString holds n to 1..16 and floatToString to 1..8, so a count
//    below 1 behaves as 1 and one above the limit as the limit;
//  - infinities and NaN: doubleToString and floatToString give ' inf', '-inf' and ' nan'
//    (a NaN's sign bit is not shown); the digit generators give no digits for them, a
//    point position of 0 and the sign bit as the flag;
//  - moneyString counts cents in 64 bits, so amounts are exact well beyond 32-bit cents
//    (moneyString(1e10) is '$10000000000.00'); from 2^63 cents on, where every double is
//    a whole number of dollars, it writes the exact dollars and '.00'; infinity gives
//    '$inf' or '-$inf' and NaN '$nan'.
#pragma once

#include <cstdint>

#include <brivel/text/string.h>

namespace brivel {

// The most digits doubleToString writes.
constexpr std::int16_t DOUBLE_DIGITS = 16;
// The most digits floatToString writes.
constexpr std::int16_t FLOAT_DIGITS = 8;

// s with 'a'..'z' made upper case (toUpper) or 'A'..'Z' lower case (toLower); every other
// byte, 128..255 included, is copied. The result holds at most MAX_JOINED_LENGTH
// characters: a longer text yields its first 256, converted.
// s is only read, so it is taken by const reference.
String toUpper(const String& s);
String toLower(const String& s);

// Decimal, a '-' for negative values, no '+', no leading zeros.
String intToString(std::int16_t value);
String longToString(std::int32_t value);

// x in the number format with FLOAT_DIGITS digits.
String floatToString(float x);
// x in the number format with n digits (1..8).
String floatToString(float x, std::int16_t n);
// x in the number format with DOUBLE_DIGITS digits.
String doubleToString(double x);
// x in the number format with n digits (1..16).
String doubleToString(double x, std::int16_t n);

// '$' and the amount rounded to cents, half a cent rounding up on the stored double, with
// '-' in front when x < 0: moneyString(-3.5) is '-$3.50', moneyString(2.675) is '$2.67'
// (2.675 is stored just below the half cent), moneyString(-0.001) is '-$0.00'.
String moneyString(double x);

// toString is one name for every number type, each form the same as the typed
// operation it names (intToString, longToString, ...). Prefer toString: it fits whatever
// type a value has, and is the only name for 64-bit and unsigned integers.
// Second name of intToString.
String toString(std::int16_t value);
// Second name of longToString.
String toString(std::int32_t value);
// Integers of the other widths and of no sign, in full decimal as longToString writes
// them (no cut at 32 bits): toString(v.size()), toString(5L), toString(40000u). With
// these every integer type has one toString: char, bool and the 8- and 16-bit types
// widen to the 32-bit form (toString('A') is '65').
String toString(unsigned int value);
String toString(long value);
String toString(unsigned long value);
String toString(long long value);
String toString(unsigned long long value);
// Second name of floatToString.
String toString(float x);
// Second name of doubleToString.
String toString(double x);
// A long double as the output stream writes it (<brivel/text/long_double_output.h>:
// precision 6, "8.987551e+16", "0.5", its whole range), with precision n in the second
// form. Without it a long double would be ambiguous between the
// float and double forms.
String toString(long double x);
String toString(long double x, std::int16_t n);
// Second name of floatToString with a digit count.
String toString(float x, std::int16_t n);
// Second name of doubleToString with a digit count.
String toString(double x, std::int16_t n);

// The digit generators, exact: computed from the binary value of x, rounded to nearest
// with ties to even. `point` is the position p of the decimal point (|x| is 0.d1d2... x
// 10^p) and `negative` is 1 when the sign bit of x is set, else 0.
//
// significantDigits: the first n significant digits of |x|, n held to 1..800. For x = 0
// they are n zeros and p is 1. A rounding carry gives '100...' with p one higher.
String significantDigits(double x, std::int16_t n, std::int16_t& point, std::int16_t& negative);

// fixedDigits: the digits of |x| rounded at the n-th place after the point, from the
// first significant digit on (p + n digits in all), n held to 0..1100. For x = 0 they are
// n + 1 zeros and p is 1; a non-zero x that rounds to zero gives no digits and p = -n.
String fixedDigits(double x, std::int16_t n, std::int16_t& point, std::int16_t& negative);

}  // namespace brivel
