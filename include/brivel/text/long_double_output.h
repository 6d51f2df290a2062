// The output stream's form of a long double: the form the calculator prints its energies in.
//
// With the stream's defaults (precision p = 6, no floatfield flag):
//  - zero of either sign is "0"; a negative value is "-" and the form of its magnitude;
//  - e is the decimal exponent of the exact magnitude (the power of ten of its first
//    significant digit), decided before any rounding;
//  - for -4 <= e <= p, fixed notation: the integer digits ("0" below 1), a point and p
//    digits, then trailing zeros and a bare point removed ("0.007813", "898755.125", "0");
//  - otherwise scientific notation: one digit, a point and p digits with trailing zeros and
//    a bare point removed, then "e", the sign and at least two exponent digits
//    ("8.987551e+16", "1e-05", "1.189731e+4932").
// Rounding adds half a unit of the last digit kept to the exact binary value and cuts, so
// exact ties go up: 0.0078125 gives "0.007813" and 10000005 gives "1.000001e+07", where
// printf's ties-to-even would give "0.007812" and "1e+07". A mantissa that rounds up to 10
// becomes 1 with the exponent one higher. The digits are exact for every long double,
// subnormals included: the arithmetic is done on integers, never in floating point.
//
// Infinities are "inf" and "-inf", NaN is "nan". Precisions below 0 count as 6, above
// MAX_LONG_DOUBLE_PRECISION as that maximum.
#pragma once

#include <iosfwd>
#include <string>

namespace brivel {

// The largest precision formatLongDouble writes; larger ones count as this.
constexpr int MAX_LONG_DOUBLE_PRECISION = 100;

// The value in the form described above, with the given precision.
std::string formatLongDouble(long double value, int precision = 6);

// Makes the stream's long double insertion use formatLongDouble, with the stream's
// precision. When the stream has fixed, scientific or showpoint set, the standard form is
// used instead. Width and fill are honoured; showpos adds "+" and uppercase writes "E",
// "INF", "NAN". Other insertions are unchanged. Imbuing twice changes nothing.
void imbueLongDoubleFormat(std::ostream& stream);

}  // namespace brivel
