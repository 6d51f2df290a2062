// String utilities: pieces by position, length, character codes, search and the tests on
// the first character, with out-of-range and empty arguments.
#include <brivel/text/string_utils.h>

#include <gtest/gtest.h>

#include <string>

namespace brivel {
namespace {

// Cycles through the 90 characters from '!' to 'z', so position 90 is '!' again and a start or cut
// that is off by one shows in the text.
std::string numbered(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += static_cast<char>('!' + i % 90);
  return out;
}

TEST(Substring, PositionsBothIncludedAndOutOfRangeEmpty) {
  // The rows with this text pin the ceiling of 257 characters: 0 to 299 is cut to it, 43 to 299 is
  // exactly 257 long and comes back whole, and 43 to 200 gives 200 - 43 + 1 = 158.
  const std::string t300 = numbered(300);
  const struct {
    std::string text;
    std::int16_t from, to;
    std::string expected;
  } cases[] = {
      {"hello", 1, 3, "ell"},
      {"hello", 2, 2, "l"},
      {"hello", 0, 4, "hello"},
      {"hello", 3, 99, "lo"},
      {"hello", 4, 32767, "o"},
      {"hello", 3, 1, ""},    // inverted
      {"hello", 3, 2, ""},
      {"hello", -1, 2, ""},   // before the text
      {"hello", -32768, 32767, ""},
      {"hello", 5, 7, ""},    // at the terminator
      {"hello", 6, 7, ""},
      {"hello", 32767, 32767, ""},
      {"", 0, 0, ""},
      {"", 0, 5, ""},
      {t300, 0, 299, t300.substr(0, 257)},
      {t300, 43, 299, t300.substr(43, 257)},
      {t300, 43, 200, t300.substr(43, 158)},
      {t300, 299, 400, t300.substr(299, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " " << c.from << ".." << c.to);
    const String s(c.text.c_str());
    EXPECT_STREQ(substring(s, c.from, c.to).chars(), c.expected.c_str());
    EXPECT_EQ(std::string(s.chars()), c.text);  // the argument is left unchanged
  }
}

// Every piece of short texts, around the local capacity of a String: the characters
// from..to, cut at the end of the text, and the same piece left in workBuffer.
TEST(Substring, EveryPieceOfAShortTextMatchesItsPositions) {
  for (std::size_t size : {0u, 1u, 2u, 7u, 8u, 9u, 16u, 17u, 23u, 24u, 25u, 40u}) {
    const std::string t = numbered(size);
    const String s(t.c_str());
    const int last = static_cast<int>(size);
    // Starts run from before the text to one past its terminator, and to begins at from - 3, so
    // inverted ranges are covered. A piece asks for at most 31 characters, which keeps the 257
    // ceiling out of play.
    for (int from = -2; from <= last + 1; ++from) {
      for (int to = from - 3; to <= from + 30; ++to) {
        SCOPED_TRACE(testing::Message() << size << ": " << from << ".." << to);
        // A start at the terminator counts as outside. The check also guards substr below, which
        // throws for a start beyond the size and would take a negative from as a huge one.
        const bool inside = from >= 0 && from < last && to >= from;
        // For size 7, from 5 and to 8 the count is 4, and substr stops after the two characters
        // left.
        const std::string expected =
            inside ? t.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from + 1))
                   : std::string();
        const String piece = substring(s, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to));
        EXPECT_EQ(std::string(piece.chars()), expected);
        EXPECT_EQ(piece.size(), expected.size());
        EXPECT_EQ(piece.room, static_cast<std::int16_t>(expected.size()));
        // Out-of-range pieces have to empty workBuffer too, or the previous round's piece would
        // still be there.
        EXPECT_EQ(std::string(String::workBuffer), expected);
      }
    }
  }
}

TEST(Substring, MeasuresTheTextNotTheRoom) {
  String s("hello world");
  // The room stays 11 after this shorter text. Checking positions against it would accept 2 and 3,
  // which lie at and past the new terminator.
  s = "hi";
  EXPECT_STREQ(substring(s, 1, 5).chars(), "i");
  EXPECT_STREQ(substring(s, 2, 5).chars(), "");
  EXPECT_STREQ(substringFrom(s, 3).chars(), "");
}

TEST(SubstringFrom, ToTheEndAtMost257) {
  // From position 10, 290 characters remain and 257 are returned; from 43, exactly 257 remain.
  const std::string t300 = numbered(300);
  const struct {
    std::string text;
    std::int16_t pos;
    std::string expected;
  } cases[] = {
      {"hello", 0, "hello"},
      {"hello", 2, "llo"},
      {"hello", 4, "o"},
      {"hello", 5, ""},
      {"hello", -1, ""},
      {"hello", 32767, ""},
      {"hello", -32768, ""},
      {"", 0, ""},
      {t300, 10, t300.substr(10, 257)},  // positions 10 to 266
      {t300, 43, t300.substr(43, 257)},
      {t300, 44, t300.substr(44)},       // exactly 256 left
      {t300, 299, t300.substr(299)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.size() << " from " << c.pos);
    EXPECT_STREQ(substringFrom(String(c.text.c_str()), c.pos).chars(), c.expected.c_str());
  }
}

TEST(SubstringFrom, PositionsNearTheSixteenBitLimit) {
  const std::string huge(33000, 'q');
  const String s(huge.c_str());
  // The last position taken is 32767, although the text runs on to 32999, so 32767 - 32700 + 1 =
  // 68 characters come back.
  EXPECT_EQ(std::string(substringFrom(s, 32700).chars()), std::string(68, 'q'));
  EXPECT_EQ(std::string(substringFrom(s, 32767).chars()), "q");
  EXPECT_EQ(std::string(substring(s, 32600, 32767).chars()), std::string(168, 'q'));
}

TEST(Length, CountsBytesBeforeTheTerminatorUnderBothNames) {
  // t300 and huge are named locals because the table keeps only pointers into them.
  const std::string t300 = numbered(300);
  const std::string huge(40000, 'x');
  const struct {
    const char* text;
    std::int16_t expected;
  } cases[] = {
      {"", 0}, {"a", 1}, {"hello", 5}, {"\xe9\xff", 2}, {t300.c_str(), 300},
      {huge.c_str(), 32767},  // beyond the 16-bit range: saturated
  };
  for (const auto& c : cases) {
    EXPECT_EQ(length(String(c.text)), c.expected);
    EXPECT_EQ(stringLength(String(c.text)), c.expected);
  }
  String shrunk("a longer text");
  shrunk = "ab";
  EXPECT_EQ(length(shrunk), 2);
  EXPECT_EQ(length(String()), 0);
}

TEST(CharCodes, SignedBytesAndTheirRoundTrip) {
  const struct {
    const char* text;
    std::int16_t code;
  } cases[] = {
      {"", 0}, {"A", 65}, {"Abc", 65}, {"\x7f", 127}, {"\x80", -128}, {"\xe9", -23},
      {"\xff", -1}, {" ", 32},
  };
  // Bytes above 127 come out negative: \xe9 is 233, and 233 - 256 = -23.
  for (const auto& c : cases) EXPECT_EQ(charCode(String(c.text)), c.code) << c.text;
  EXPECT_EQ(charCode(String()), 0);

  EXPECT_STREQ(charToString(65).chars(), "A");
  EXPECT_STREQ(charToString(0).chars(), "");
  EXPECT_STREQ(charToString(256).chars(), "");       // low byte 0
  EXPECT_STREQ(charToString(256 + 66).chars(), "B");  // only the low byte counts
  EXPECT_STREQ(charToString(-23).chars(), "\xe9");
  EXPECT_EQ(charToString(0).room, 0);
  EXPECT_EQ(charToString(65).room, 1);
  // The counter is wider than a signed byte, so it can step past 127 and end the loop. Zero is
  // skipped because its text is empty and has length 0.
  for (std::int16_t c = -128; c <= 127; ++c) {
    if (c == 0) continue;
    ASSERT_EQ(length(charToString(c)), 1) << c;
    ASSERT_EQ(charCode(charToString(c)), c) << c;
  }
}

// The result is the wanted text or an empty one, not a position, so an empty wanted text gives the
// same answer as one that does not occur.
TEST(FindText, CopyOfWantedWhenItOccurs) {
  const struct {
    const char* text;
    const char* wanted;
    const char* expected;
  } cases[] = {
      {"abcdef", "cd", "cd"},
      {"abcdef", "abcdef", "abcdef"},
      {"abcdef", "f", "f"},
      {"abcdef", "a", "a"},
      {"abcabd", "abd", "abd"},  // a false start before the match
      {"abcdef", "CD", ""},      // case-sensitive
      {"abcdef", "x", ""},
      {"abcdef", "abcdefg", ""},
      {"abcdef", "fa", ""},
      {"abc", "", ""},
      {"", "a", ""},
      {"", "", ""},
      {"caf\xe9!", "\xe9", "\xe9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" / \"" << c.wanted << '"');
    EXPECT_STREQ(findText(String(c.text), String(c.wanted)).chars(), c.expected);
  }
  String shrunk("xxcdxx");
  shrunk = "ab";  // "cd" still sits in the buffer past the terminator
  EXPECT_STREQ(findText(shrunk, String("cd")).chars(), "");
}

TEST(FirstCharacterTests, LetterCaseAndDigits) {
  const struct {
    const char* text;
    // 1 for an upper-case first letter, -1 for lower case, 0 otherwise. The rows include the
    // neighbours of each range: '@' and '[' around A to Z, '`' and '{' around a to z, '/' and ':'
    // around the digits. \xc1 and \xb0 would become 'A' and '0' if their top bit were dropped.
    std::int16_t letterCase;
    std::int16_t digit;
  } cases[] = {
      {"Quit", 1, 0},  {"quit", -1, 0}, {"A", 1, 0},   {"Z", 1, 0},    {"a", -1, 0},
      {"z", -1, 0},    {"_", 0, 0},     {"[", 0, 0},   {"`", 0, 0},    {"@", 0, 0},
      {"{", 0, 0},     {"7x", 0, 1},    {"0", 0, 1},   {"9", 0, 1},    {"/", 0, 0},
      {":", 0, 0},     {" 7", 0, 0},    {"x7", -1, 0}, {"", 0, 0},     {"\xc1", 0, 0},
      {"\xe9", 0, 0},  {"\xb0", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(letterCase(String(c.text)), c.letterCase);
    EXPECT_EQ(isDigitChar(String(c.text)), c.digit);
  }
}

}  // namespace
}  // namespace brivel
