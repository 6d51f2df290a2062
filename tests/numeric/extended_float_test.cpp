// ExtendedFloat against the x87's own long double, bit for bit, on every operation the
// library's extended-precision steps use. Only where long double is the x87 format; the
// tables of the number readers and the calculator check the same results everywhere else.
#include <brivel/numeric/extended_float.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace brivel {
namespace {

// Random operands for each operation; the seed is fixed, so every run checks the same ones.
constexpr int kRandomOperands = 1 << 20;

TEST(ExtendedFloat, KnownValues) {
  // 1.0 has the bias 16383 (0x3fff) as its exponent and, unlike a double, an explicit integer bit,
  // stored in bit 63.
  EXPECT_EQ(ExtendedFloat(1.0).signExponent(), 0x3fff);
  EXPECT_EQ(ExtendedFloat(1.0).significand(), ExtendedFloat::INTEGER_BIT);
  EXPECT_EQ(ExtendedFloat(-2.0).signExponent(), 0xc000);
  // The double 0.1 is slightly above one tenth; 64 significand bits keep that excess after the
  // multiplication as 512 units of the last place, where a double product would round to 1.0.
  EXPECT_EQ((ExtendedFloat(0.1) * ExtendedFloat(10.0)).significand(), 0x8000000000000200u);
  EXPECT_EQ((ExtendedFloat(1.0) / ExtendedFloat(3.0)).significand(), 0xaaaaaaaaaaaaaaabu);
  // The largest power of ten that 64 bits hold exactly: 5^27 needs 63 bits, 5^28 needs 66.
  EXPECT_EQ(ExtendedFloat::powerOfTen(27).significand(), 0xcecb8f27f4200f3au);
  // The largest finite value is about 1.19e4932. At the other end 1e-4952 is below half of the
  // smallest subnormal, about 3.6e-4951, and rounds to 0.
  EXPECT_TRUE(ExtendedFloat::powerOfTen(4933).isInf());
  EXPECT_TRUE(ExtendedFloat::powerOfTen(-4952).isZero());
  EXPECT_EQ(static_cast<std::uint64_t>(ExtendedFloat(12345.75)), 12345u);
  // The extended product lies exactly halfway between two doubles and goes to the even one, which
  // is the upper.
  EXPECT_EQ(static_cast<double>(ExtendedFloat(0.1) * ExtendedFloat(3)), 0.30000000000000004);
}

// The edges, with the x87's answers, checked on every CPU (the differential test below
// covers them only where the x87 is).
struct EdgeCase {
  const char* what;
  ExtendedFloat result;
  std::uint16_t signExponent;
  std::uint64_t significand;
};

TEST(ExtendedFloat, EdgesGiveTheX87Bits) {
  // 0x7ffe is the top exponent for finite values; 0x7fff is kept for infinity and NaN.
  const ExtendedFloat largest = ExtendedFloat::fromBits(0x7ffe, ~std::uint64_t{0});
  const ExtendedFloat smallestNormal = ExtendedFloat::fromBits(0x0001, ExtendedFloat::INTEGER_BIT);
  // Exponent 0 without the integer bit marks a subnormal, so this is one unit of the last place,
  // 2^-16445.
  const ExtendedFloat smallest = ExtendedFloat::fromBits(0x0000, 1);
  const ExtendedFloat infinity = ExtendedFloat::fromBits(0x7fff, ExtendedFloat::INTEGER_BIT);
  const ExtendedFloat two(2.0), half(0.5), zero(0.0);
  // Half the last place of the largest value lies 64 exponents below it: 0x7ffe - 64 = 0x7fbe.
  // Three smallest units times 0.5 are 1.5 units and go to 2, while one unit gives 0.5 and goes to
  // 0. Next to 1 the last place is 2^-63, so 2^-64 is half a unit and 3 x 2^-64 is one and a half.
  const EdgeCase cases[] = {
      {"largest x 2 overflows", largest * two, 0x7fff, 0x8000000000000000u},
      {"largest + half its last place ties up to infinity", largest + ExtendedFloat::fromBits(0x7fbe, 0x8000000000000000u),
       0x7fff, 0x8000000000000000u},
      {"smallest normal / 2 is subnormal", smallestNormal / two, 0x0000, 0x4000000000000000u},
      {"smallest subnormal x 0.5 ties to even: 0", smallest * half, 0x0000, 0},
      {"3 x smallest x 0.5 ties to even: 2", ExtendedFloat::fromBits(0, 3) * half, 0x0000, 2},
      {"subnormals add exactly", smallest + smallest, 0x0000, 2},
      {"0 x infinity is the default NaN", zero * infinity, 0xffff, 0xc000000000000000u},
      {"infinity - infinity is the default NaN", infinity - infinity, 0xffff, 0xc000000000000000u},
      {"0 / 0 is the default NaN", zero / zero, 0xffff, 0xc000000000000000u},
      {"1 / 0 is infinity", ExtendedFloat(1.0) / zero, 0x7fff, 0x8000000000000000u},
      {"-1 / infinity is -0", ExtendedFloat(-1.0) / infinity, 0x8000, 0},
      {"x - x is +0", two - two, 0x0000, 0},
      {"-0 + -0 is -0", -zero + -zero, 0x8000, 0},
      {"1 + 2^-64 ties to even: 1", ExtendedFloat(1.0) + ExtendedFloat(0x1p-64), 0x3fff, 0x8000000000000000u},
      {"1 + 3 x 2^-64 ties to even: up", ExtendedFloat(1.0) + ExtendedFloat(0x3p-64), 0x3fff, 0x8000000000000002u},
      {"a signalling NaN comes back quiet", ExtendedFloat::fromBits(0x7fff, 0x8000000000000001u) * two, 0x7fff,
       0xc000000000000001u},
  };
  for (const EdgeCase& c : cases) {
    EXPECT_EQ(c.result.signExponent(), c.signExponent) << c.what;
    EXPECT_EQ(c.result.significand(), c.significand) << c.what;
  }
  EXPECT_EQ(static_cast<double>(smallestNormal), 0.0);
  EXPECT_EQ(static_cast<double>(ExtendedFloat(0x1p-1074) * half), 0.0);        // a tie: to even
  EXPECT_EQ(static_cast<double>(ExtendedFloat(0x3p-1075)), 0x1p-1073);        // a tie: to even
  EXPECT_EQ(static_cast<float>(ExtendedFloat(0x1.ffffffp127)), HUGE_VALF);    // halfway to 2^128
  // One double step below the halfway point, so it rounds down to the largest float instead of up
  // to infinity.
  EXPECT_EQ(static_cast<float>(ExtendedFloat(0x1.fffffefffffffp127)), FLT_MAX);
  EXPECT_TRUE(ExtendedFloat(0.0) == -ExtendedFloat(0.0));
  EXPECT_FALSE(zero / zero == zero / zero);
  EXPECT_TRUE(-infinity < smallest && smallest < smallestNormal && smallestNormal <= largest);
}

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384

ExtendedFloat fromLongDouble(long double x) { return ExtendedFloat::fromLongDouble(x); }

long double toLongDouble(ExtendedFloat x) { return x.toLongDouble(); }

// Comparing bits tells -0 from +0 and lets identical NaNs match, which == does not do. bits starts
// at zero because a float fills just 4 of its 8 bytes. T must not be larger than 8 bytes, so long
// double goes through sameBits instead.
template <class T>
std::uint64_t bitsOf(T x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof x);
  return bits;
}

std::string describe(ExtendedFloat x) {
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016llx", x.signExponent(), static_cast<unsigned long long>(x.significand()));
  return text;
}

// Operands of every kind the formats have, biased towards where rounding is hard.
class OperandSource {
 public:
  // Draws a random normal number first, then lets kinds 0 to 8 of 16 replace part of it or all of
  // it; kinds 9 to 15 keep it. The integer bit is set because the x87 takes a normal exponent
  // without that bit as an invalid operand.
  ExtendedFloat extended() {
    const std::uint64_t kind = random_() % 16;
    const bool negative = (random_() & 1) != 0;
    std::uint64_t significand = ExtendedFloat::INTEGER_BIT | random_();
    int exponent = static_cast<int>(random_() % 0x7ffe) + 1;
    switch (kind) {
      case 0: exponent = static_cast<int>(random_() % 80) + 1; break;       // near underflow
      case 1: exponent = 0x7ffe - static_cast<int>(random_() % 80); break;  // near overflow
      // A shift of 1 to 63 places keeps the integer bit clear, as exponent 0 requires of a true
      // subnormal.
      case 2: exponent = 0, significand = random_() >> (1 + random_() % 63); break;  // subnormal or 0
      case 3: exponent = 0x3fff + static_cast<int>(random_() % 129) - 64; break;  // near 1
      // The mask keeps the top 1 to 64 bits, so the integer bit survives.
      case 4: significand &= ~std::uint64_t{0} << (random_() % 64); break;  // short: exact ties
      // At most one bit is set below the integer bit, so the value is a power of two or differs
      // from one by a single bit.
      case 5: significand = ExtendedFloat::INTEGER_BIT | (random_() % 3) << (random_() % 62); break;
      case 6: exponent = 0x3c00 + static_cast<int>(random_() % 0x800); break;  // the double range
      case 7: exponent = 0x3f00 + static_cast<int>(random_() % 0x100); break;  // the float range
      case 8: return special(negative);
      default: break;
    }
    return ExtendedFloat::fromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent), significand);
  }

  // Doubles with any bits: subnormals, infinities and NaNs included.
  double anyDouble() {
    std::uint64_t bits = random_();
    if (random_() % 4 == 0) bits &= 0x800fffffffffffffu;  // subnormal or zero
    // An exponent of all ones makes an infinity or a NaN, also when the line above has just
    // cleared it.
    if (random_() % 16 == 0) bits |= 0x7ff0000000000000u;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  float anyFloat() {
    auto bits = static_cast<std::uint32_t>(random_());
    if (random_() % 4 == 0) bits &= 0x807fffffu;
    if (random_() % 16 == 0) bits |= 0x7f800000u;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // An extended value on or next to a rounding boundary of double or float.
  ExtendedFloat nearNarrowTie() {
    ExtendedFloat x = extended();
    // Changing the low bits of an infinity would make it a NaN.
    if (x.isNaN() || x.isInf()) return x;
    // Narrowing drops 64 - 53 = 11 bits for double and 64 - 24 = 40 for float. The low part
    // becomes half of the dropped range or one unit to either side: 0x3ff, 0x400 or 0x401 for
    // double, so that rounding down, a tie and rounding up are drawn.
    const int droppedBits = random_() % 2 == 0 ? 11 : 40;
    const std::uint64_t half = std::uint64_t{1} << (droppedBits - 1);
    const std::uint64_t low = half + (random_() % 3) - 1;
    const std::uint64_t mask = (std::uint64_t{1} << droppedBits) - 1;
    return ExtendedFloat::fromBits(x.signExponent(), (x.significand() & ~mask) | low);
  }

  // -4960 to 4939, which passes the range of the format at both ends, so zero and infinite powers
  // occur as well.
  int exponentOfTen() { return static_cast<int>(random_() % 9900) - 4960; }
  int digit() { return static_cast<int>(random_() % 10); }

 private:
  ExtendedFloat special(bool negative) {
    const std::uint16_t sign = negative ? 0x8000 : 0;
    switch (random_() % 4) {
      case 0: return ExtendedFloat::fromBits(sign, 0);
      case 1: return ExtendedFloat::fromBits(sign | 0x7fff, ExtendedFloat::INTEGER_BIT);
      case 2: return ExtendedFloat::fromBits(sign | 0x7fff, ExtendedFloat::INTEGER_BIT | ExtendedFloat::QUIET_BIT | random_() % 8);
      // The shift leaves the quiet bit clear, and the 1 keeps the fraction from being 0, which
      // would mean infinity.
      default: return ExtendedFloat::fromBits(sign | 0x7fff, ExtendedFloat::INTEGER_BIT | (random_() >> 2 | 1));
    }
  }

  // Each OperandSource starts the sequence anew, so a test's operands do not depend on which tests
  // ran before it.
  std::mt19937_64 random_{20261224};
};

// Compares one result pair, counts it, and stops the test at the first few differences.
class Differences {
 public:
  // Keeps the pointer, not the text, so the name must outlive the object; the callers pass
  // literals.
  explicit Differences(const char* operation) : operation_(operation) {}
  // Reporting from the destructor covers the early returns of the loops too.
  ~Differences() {
    std::printf("[ differential ] %-28s %9ld cases, %ld differ\n", operation_, cases_, failures_);
    ::testing::Test::RecordProperty(operation_, std::to_string(cases_));
  }
  // what() describes the case; it is only called for a difference.
  template <class Description>
  bool same(bool equal, Description what) {
    ++cases_;
    if (!equal && ++failures_ <= 5) ADD_FAILURE() << operation_ << ": " << what();
    // Says whether the test is free of differences so far, not whether this pair is equal. Callers
    // that stop early therefore also ask for failures() > 5, which ends them at the sixth
    // difference, after five reports.
    return failures_ == 0;
  }
  long failures() const { return failures_; }

 private:
  const char* operation_;
  long cases_ = 0;
  long failures_ = 0;
};

bool sameBits(ExtendedFloat a, long double b) {
  // Comparing the two fields leaves out the padding bytes of long double and still tells NaNs and
  // signed zeros apart.
  const ExtendedFloat c = fromLongDouble(b);
  return a.signExponent() == c.signExponent() && a.significand() == c.significand();
}

// Keeps the x87 from seeing constants, so each operation really runs on it.
long double opaque(long double x) {
  volatile long double kept = x;
  return kept;
}

using BinaryExtended = ExtendedFloat (*)(ExtendedFloat, ExtendedFloat);
using BinaryLongDouble = long double (*)(long double, long double);

void checkBinary(const char* name, BinaryExtended soft, BinaryLongDouble hard) {
  Differences differences(name);
  OperandSource source;
  for (int i = 0; i < kRandomOperands; ++i) {
    const ExtendedFloat a = source.extended(), b = source.extended();
    const ExtendedFloat result = soft(a, b);
    const long double expected = hard(opaque(toLongDouble(a)), opaque(toLongDouble(b)));
    // Captures by reference, which holds because same() calls it at once; a passing case builds no
    // string.
    const auto what = [&] {
      return describe(a) + " , " + describe(b) + " -> " + describe(result) + ", x87 " + describe(fromLongDouble(expected));
    };
    if (!differences.same(sameBits(result, expected), what) && differences.failures() > 5) return;
  }
}

TEST(ExtendedFloatAgainstX87, Multiply) {
  // The two lambdas read alike, but the parameter types choose the library's operator in the first
  // and the processor's in the second.
  checkBinary(
      "multiply", [](ExtendedFloat a, ExtendedFloat b) { return a * b; },
      [](long double a, long double b) { return a * b; });
}

TEST(ExtendedFloatAgainstX87, Add) {
  checkBinary(
      "add", [](ExtendedFloat a, ExtendedFloat b) { return a + b; },
      [](long double a, long double b) { return a + b; });
}

TEST(ExtendedFloatAgainstX87, Subtract) {
  checkBinary(
      "subtract", [](ExtendedFloat a, ExtendedFloat b) { return a - b; },
      [](long double a, long double b) { return a - b; });
}

TEST(ExtendedFloatAgainstX87, Divide) {
  checkBinary(
      "divide", [](ExtendedFloat a, ExtendedFloat b) { return a / b; },
      [](long double a, long double b) { return a / b; });
}

TEST(ExtendedFloatAgainstX87, Compare) {
  Differences differences("compare (<, <=, ==)");
  OperandSource source;
  for (int i = 0; i < kRandomOperands; ++i) {
    // Random operands are rarely equal, so each fourth pair is made equal; an a that is NaN must
    // then still compare unequal to itself.
    ExtendedFloat a = source.extended(), b = i % 4 == 0 ? a : source.extended();
    // Pairs a zero with the zero of the other sign, which must compare equal.
    if (i % 8 == 1 && a.isZero()) b = -a;
    const long double x = opaque(toLongDouble(a)), y = opaque(toLongDouble(b));
    // Each operator is checked on its own because with a NaN one does not follow from negating
    // another: a < b and a >= b are both false.
    const bool equal = (a < b) == (x < y) && (a <= b) == (x <= y) && (a == b) == (x == y) && (a > b) == (x > y) &&
                       (a >= b) == (x >= y) && (a != b) == (x != y);
    if (!differences.same(equal, [&] { return describe(a) + " , " + describe(b); }) && differences.failures() > 5) return;
  }
}

TEST(ExtendedFloatAgainstX87, FromDoubleAndFloat) {
  Differences differences("from double and float");
  OperandSource source;
  for (int i = 0; i < kRandomOperands; ++i) {
    const double d = source.anyDouble();
    const float f = source.anyFloat();
    const bool equal = sameBits(ExtendedFloat(d), static_cast<long double>(d)) &&
                       sameBits(ExtendedFloat(f), static_cast<long double>(f));
    if (!differences.same(equal, [&] { return std::to_string(bitsOf(d)) + " " + std::to_string(bitsOf(f)); }) &&
        differences.failures() > 5)
      return;
  }
}

TEST(ExtendedFloatAgainstX87, ToDoubleAndFloat) {
  Differences differences("to double and float");
  OperandSource source;
  for (int i = 0; i < kRandomOperands; ++i) {
    const ExtendedFloat a = i % 2 == 0 ? source.extended() : source.nearNarrowTie();
    const long double x = opaque(toLongDouble(a));
    // The float comes straight from the extended value; going through double could round twice.
    const bool equal = bitsOf(static_cast<double>(a)) == bitsOf(static_cast<double>(x)) &&
                       bitsOf(static_cast<float>(a)) == bitsOf(static_cast<float>(x));
    if (!differences.same(equal, [&] { return describe(a); }) && differences.failures() > 5) return;
  }
}

TEST(ExtendedFloatAgainstX87, TruncationToUnsigned) {
  Differences differences("truncation to 64-bit integer");
  OperandSource source;
  for (int i = 0; i < kRandomOperands / 4; ++i) {
    // The long double conversion is undefined when the whole part does not fit the unsigned type,
    // hence the magnitude here and the exponent bound of 63 below.
    ExtendedFloat a = source.extended().magnitude();
    if (a.isNaN() || a.isInf() || a.biasedExponent() > 0x3fff + 63) continue;
    // Few random exponents fall between 2^0 and 2^63, so each second operand gets one from 0 to 62
    // (i is even here). The integer bit is added because a may have been subnormal.
    if (i % 2 == 0) a = ExtendedFloat::fromBits(static_cast<std::uint16_t>(0x3fff + i % 64), a.significand() | ExtendedFloat::INTEGER_BIT);
    const long double x = opaque(toLongDouble(a));
    if (!differences.same(static_cast<std::uint64_t>(a) == static_cast<std::uint64_t>(x), [&] { return describe(a); }) &&
        differences.failures() > 5)
      return;
  }
}

// Every power of ten whose rounding is neither 0 nor infinity, and a few beyond.
TEST(ExtendedFloatAgainstX87, EveryPowerOfTen) {
  Differences differences("power of ten (every one)");
  for (int e = -4960; e <= 4940; ++e) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", e);
    const long double expected = std::strtold(text, nullptr);
    const ExtendedFloat power = ExtendedFloat::powerOfTen(e);
    // The result is ignored, so the loop covers the full range even after differences.
    differences.same(sameBits(power, expected), [&] { return std::to_string(e) + " -> " + describe(power); });
  }
}

TEST(ExtendedFloatAgainstX87, MultiplyAndDivideByPowerOfTen) {
  Differences differences("multiply/divide by 10^e");
  OperandSource source;
  for (int i = 0; i < kRandomOperands / 2; ++i) {
    const ExtendedFloat a = i % 2 == 0 ? ExtendedFloat(source.anyDouble()) : source.extended();
    const int e = source.exponentOfTen();
    const ExtendedFloat power = ExtendedFloat::powerOfTen(e);
    const long double x = opaque(toLongDouble(a)), p = opaque(toLongDouble(power));
    // Also compares after narrowing to double, where the value is rounded a second time.
    const bool equal = sameBits(a * power, x * p) && sameBits(a / power, x / p) &&
                       bitsOf(static_cast<double>(a * power)) == bitsOf(static_cast<double>(x * p));
    if (!differences.same(equal, [&] { return describe(a) + " e " + std::to_string(e); }) && differences.failures() > 5) return;
  }
}

// The readers' compound steps: value x 10 + digit, value + digit x place, each stored as a
// double, over doubles of every size.
TEST(ExtendedFloatAgainstX87, ReadingSteps) {
  Differences differences("reading steps (x10+d, +d*p)");
  OperandSource source;
  for (int i = 0; i < kRandomOperands; ++i) {
    const double value = source.anyDouble(), place = source.anyDouble();
    const int d = source.digit();
    const long double x = opaque(value), p = opaque(place);
    // Each intermediate result is rounded to 64 bits and just the last one to double; rounding to
    // double earlier could change the result. With value 12 and digit 3 the step gives 123.
    const double softWhole = static_cast<double>(ExtendedFloat(value) * ExtendedFloat(10.0) + ExtendedFloat(d));
    const double hardWhole = static_cast<double>(x * 10.0L + d);
    const double softFraction = static_cast<double>(ExtendedFloat(value) + ExtendedFloat(d) * ExtendedFloat(place));
    const double hardFraction = static_cast<double>(x + static_cast<long double>(d) * p);
    const bool equal = bitsOf(softWhole) == bitsOf(hardWhole) && bitsOf(softFraction) == bitsOf(hardFraction);
    if (!differences.same(equal, [&] { return std::to_string(value) + " " + std::to_string(place); }) && differences.failures() > 5)
      return;
  }
}

// The calculator's energy, mass x c x c stored as a float, over floats of every size.
TEST(ExtendedFloatAgainstX87, EnergySteps) {
  Differences differences("energy (m x c x c to float)");
  OperandSource source;
  // The nearest float is 299792448, as floats of this size are 32 apart; both sides use that same
  // value.
  const float c = 299792458.0f;
  for (int i = 0; i < kRandomOperands / 4; ++i) {
    const float mass = source.anyFloat();
    // Multiplies from left to right like the line below, because another grouping could round
    // differently.
    const float soft = static_cast<float>(ExtendedFloat(mass) * ExtendedFloat(c) * ExtendedFloat(c));
    const float hard = static_cast<float>(opaque(mass) * static_cast<long double>(c) * static_cast<long double>(c));
    if (!differences.same(bitsOf(soft) == bitsOf(hard), [&] { return std::to_string(bitsOf(mass)); }) &&
        differences.failures() > 5)
      return;
  }
}

#else

// Keeps the suite visible, as skipped, where its tests are compiled out.
TEST(ExtendedFloatAgainstX87, NeedsTheX87) { GTEST_SKIP() << "long double is not the x87 format here"; }

#endif

}  // namespace
}  // namespace brivel
