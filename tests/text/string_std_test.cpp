// String with the standard library: each addition checked against what std::string gives
// for the same texts, the 256-character cut of joins included.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <brivel/text/number_format.h>
#include <brivel/text/string.h>

namespace brivel {
namespace {

std::string textOf(const String& s) { return s.chars(); }

// Reduces a comparison result to -1, 0 or 1, because std::string::compare promises only the sign
// of its result.
int sign(int value) { return (value > 0) - (value < 0); }

// Builds n characters that cycle with period 26 from first, so a cut or shift by a few places
// changes the text: run(28, 'a') ends in "yzab". Starting at 'b', the cycle runs on to '{'.
std::string run(std::size_t n, char first) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += static_cast<char>(first + i % 26);
  return out;
}

// Texts around every boundary: empty, one character, the local capacity and one past
// it, bytes above 127, and lengths below, at and beyond the join ceiling.
const std::vector<std::string>& texts() {
  // Built once and handed out by reference, so nested loops over the list copy nothing. "abc",
  // "abd" and "ab" give the comparisons a last-byte difference and a prefix.
  static const std::vector<std::string> all = {
      "",
      "a",
      "abc",
      "abd",
      "ab",
      "Hello, World",
      "\xe9t\xe9",
      run(String::LOCAL_CAPACITY, 'a'),
      run(String::LOCAL_CAPACITY + 1, 'a'),
      run(200, 'A'),
      run(256, 'a'),
      run(300, 'b'),
  };
  return all;
}

// What a join of two texts keeps: the first 256 characters.
std::string joined(const std::string& left, const std::string& right) {
  // substr stops at the end of a short join, which comes back whole. For 200 and 300 characters
  // the result is the left text and the first 56 of the right.
  return (left + right).substr(0, MAX_JOINED_LENGTH);
}

TEST(StringWithStd, ConvertsBothWaysAndReadsLikeAStdString) {
  for (const std::string& t : texts()) {
    SCOPED_TRACE(t);
    // The = form compiles only while the conversions are implicit, here and in the three lines
    // below.
    const String fromString = t;
    const String fromView = std::string_view(t);
    const std::string back = fromString;
    const std::string_view view = fromView;
    EXPECT_EQ(back, t);
    EXPECT_EQ(view, t);
    EXPECT_STREQ(fromString.c_str(), t.c_str());
    EXPECT_EQ(fromString.size(), t.size());
    EXPECT_EQ(fromString.length(), t.length());
    EXPECT_EQ(fromString.empty(), t.empty());
    EXPECT_EQ(fromString.room, static_cast<std::int16_t>(t.size()));
    // The loop includes i == size, where c_str() gives the terminator. Further out, at size + 5,
    // the result must still be '\0', so operator[] cannot simply index the buffer.
    for (std::size_t i = 0; i <= t.size(); ++i) ASSERT_EQ(fromString[i], t.c_str()[i]) << i;
    EXPECT_EQ(fromString[t.size() + 5], '\0');
    std::string walked;
    for (char c : fromString) walked += c;
    EXPECT_EQ(walked, t);
  }
}

TEST(StringWithStd, AStandardTextWithAZeroByteGivesTheTextBeforeIt) {
  const std::string withZero("ab\0cd", 5);
  EXPECT_STREQ(String(withZero).chars(), "ab");
  EXPECT_STREQ(String(std::string_view(withZero)).chars(), "ab");
  String s;
  s = withZero;
  EXPECT_EQ(s.size(), 2u);
  EXPECT_STREQ((String("x") + std::string_view(withZero)).chars(), "xab");
  EXPECT_EQ(String("ab") == withZero, 0);
}

// Every length up to past the word-scanned sizes, with a zero byte at each position or
// none, among bytes that a careless word-at-a-time zero test mistakes for zero (0x01
// next to 0x80, 0x7f, 0xff).
TEST(StringWithStd, EveryShortStandardTextStopsAtItsFirstZeroByte) {
  const char kTricky[] = {'\x01', '\x80', '\x7f', '\xff', '\x81', 'a', '\x01', '\x01'};
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string base;
    // 5 and 8 share no factor, so eight successive i visit each entry of kTricky once, and size
    // shifts the start. For size 3 the indices begin 3, 0, 5.
    for (std::size_t i = 0; i < size; ++i) base += kTricky[(i * 5 + size) % sizeof kTricky];
    // The round with zeroAt == size has no zero byte and expects the whole text.
    for (std::size_t zeroAt = 0; zeroAt <= size; ++zeroAt) {
      SCOPED_TRACE(testing::Message() << size << " zero at " << zeroAt);
      std::string t = base;
      if (zeroAt < size) t[zeroAt] = '\0';
      const std::string expected = t.substr(0, zeroAt);
      const String fromString(t);
      // Braces are needed: with parentheses this would declare a function taking a
      // std::string_view named t.
      const String fromView{std::string_view(t)};
      EXPECT_EQ(std::string(fromString), expected);
      EXPECT_EQ(std::string(fromView), expected);
      EXPECT_EQ(fromString.size(), expected.size());
      EXPECT_EQ(fromString.room, static_cast<std::int16_t>(expected.size()));
      EXPECT_EQ(std::strlen(fromString.c_str()), expected.size());
    }
  }
}

TEST(StringWithStd, JoinsMatchStdStringCutAt256) {
  for (const std::string& a : texts()) {
    for (const std::string& b : texts()) {
      SCOPED_TRACE(a + " + " + b);
      const std::string expected = joined(a, b);
      const String left(a), right(b);
      EXPECT_EQ(textOf(left + b.c_str()), expected);
      EXPECT_EQ(textOf(left + std::string_view(b)), expected);
      EXPECT_EQ(textOf(left + right), expected);
      EXPECT_EQ(textOf(a.c_str() + right), expected);
      EXPECT_EQ(textOf(std::string_view(a) + right), expected);
      String appended(a);
      String& result = (appended += b);
      EXPECT_EQ(&result, &appended);
      EXPECT_EQ(textOf(appended), expected);
      appended = a;
      appended += right;
      EXPECT_EQ(textOf(appended), expected);
      appended = a;
      appended += b.c_str();
      EXPECT_EQ(textOf(appended), expected);
    }
  }
}

TEST(StringWithStd, AJoinWithAStdStringOnEitherSideIsAStdStringOfBothWhole) {
  for (const std::string& a : texts()) {
    for (const std::string& b : texts()) {
      SCOPED_TRACE(a + " + " + b);
      const String left(a), right(b);
      const auto stringFirst = a + right;
      const auto stringLast = left + b;
      static_assert(std::is_same_v<decltype(stringFirst), const std::string>);
      static_assert(std::is_same_v<decltype(stringLast), const std::string>);
      EXPECT_EQ(stringFirst, a + b);
      EXPECT_EQ(stringLast, a + b);
    }
  }
  // Beyond String's cut, and bytes after a zero of the std::string kept, as std::string does.
  const std::string zeroInside("ab\0cd", 5);
  EXPECT_EQ(String("x") + zeroInside, "x" + zeroInside);
  EXPECT_EQ((std::string(300, 'a') + String(std::string(300, 'b'))).size(), 600u);
}

TEST(StringWithStd, StdGetlineReadsALineIntoAString) {
  std::istringstream in("first line\n\nthird, no end");
  String s("before");
  const char* wanted[] = {"first line", "", "third, no end"};
  for (const char* line : wanted) {
    ASSERT_TRUE(std::getline(in, s));
    EXPECT_EQ(textOf(s), line);
  }
  EXPECT_FALSE(std::getline(in, s));
  EXPECT_EQ(textOf(s), "third, no end");  // nothing read: s stays
  std::istringstream fields("a;b");
  ASSERT_TRUE(getline(fields, s, ';'));  // brivel::getline, found by argument lookup
  EXPECT_EQ(textOf(s), "a");
  std::istringstream longLine(std::string(1000, 'z'));
  ASSERT_TRUE(std::getline(longLine, s));
  EXPECT_EQ(s.size(), 1000u);
}

TEST(StringWithStd, CharJoinsMatchStdStringCutAt256) {
  for (const std::string& t : texts()) {
    SCOPED_TRACE(t);
    const String s(t);
    EXPECT_EQ(textOf(s + 'x'), joined(t, "x"));
    // A character in front shifts the text, so a 256-character text loses its last character and
    // the 300-character one keeps its first 255.
    EXPECT_EQ(textOf('x' + s), joined("x", t));
    String appended(t);
    appended += '!';
    EXPECT_EQ(textOf(appended), joined(t, "!"));
    // The zero byte ends a text, so joining it adds nothing.
    EXPECT_EQ(textOf(s + '\0'), joined(t, ""));
  }
}

TEST(StringWithStd, AppendingInPlaceKeepsTheCutTheRoomAndAliasedSources) {
  String s;
  std::string model;
  // The first 256 rounds each add a character. From i = 256 on the text is full and the new
  // character is cut, so text and room stay put.
  for (int i = 0; i < 300; ++i) {
    s += static_cast<char>('a' + i % 26);
    model = joined(model, std::string(1, static_cast<char>('a' + i % 26)));
    ASSERT_EQ(textOf(s), model) << i;
    ASSERT_EQ(s.room, static_cast<std::int16_t>(model.size())) << i;
  }
  String twice("abc");
  twice += twice;  // the source is the text being appended to
  EXPECT_STREQ(twice.chars(), "abcabc");
  const std::string half = run(200, 'a');
  String grown(half);
  grown += grown;  // past the buffer: the source is read before its buffer goes
  // 200 characters twice would make 400, so 56 of the second copy survive the cut.
  EXPECT_EQ(textOf(grown), joined(half, half));
  String fromSpan("xy");
  const String source("abcdef");
  fromSpan += source.spanChars(1, 3);  // the source lies in workBuffer
  EXPECT_STREQ(fromSpan.chars(), "xybcd");
  String roomKept(run(100, 'a'));
  roomKept = "ab";
  roomKept += "cd";
  EXPECT_EQ(roomKept.room, 100);
  String longLeft(run(300, 'a'));
  longLeft += "x";  // a left text past the ceiling keeps its first 256
  EXPECT_EQ(textOf(longLeft), run(300, 'a').substr(0, 256));
}

TEST(StringWithStd, ComparisonsMatchStdStringByteOrder) {
  for (const std::string& a : texts()) {
    for (const std::string& b : texts()) {
      SCOPED_TRACE(a + " vs " + b);
      const String left(a), right(b);
      // std::string compares chars as unsigned bytes, so "\xe9t\xe9" sorts after the ASCII texts;
      // a signed comparison would put it before them.
      const int order = sign(a.compare(b));
      const std::int16_t equal = a == b ? 1 : 0;
      EXPECT_EQ(left == right, equal);
      EXPECT_EQ(left == b, equal);
      EXPECT_EQ(left == std::string_view(b), equal);
      EXPECT_EQ(a == right, equal);
      EXPECT_EQ(a.c_str() == right, equal);
      // != on Strings gives a signed difference, not a truth value: for "abc" against "abd" it is
      // negative, and 0 means equal.
      EXPECT_EQ(sign(left != right), order);
      EXPECT_EQ(sign(left != b), order);
      EXPECT_EQ(sign(left != b.c_str()), order);
      EXPECT_EQ(sign(a != right), order);
      EXPECT_EQ(sign(a.c_str() != right), order);
      EXPECT_EQ(left < right, a < b);
      EXPECT_EQ(left > right, a > b);
      EXPECT_EQ(left <= right, a <= b);
      EXPECT_EQ(left >= right, a >= b);
    }
  }
}

// The difference != gives, worked out byte by byte: the first differing byte of left
// minus right's, both as 0..255, the end of a text (its first zero byte) reading as 0.
int expectedDifference(const std::string& left, const std::string& right) {
  const std::string ending = right.substr(0, right.find('\0'));
  for (std::size_t i = 0;; ++i) {
    const int a = i < left.size() ? static_cast<unsigned char>(left[i]) : 0;
    const int b = i < ending.size() ? static_cast<unsigned char>(ending[i]) : 0;
    if (a != b || a == 0) return a - b;
  }
}

// Lengths on both sides of the word and block sizes the first difference is searched
// by, with one byte changed at each position (to a byte above 127, below and to zero),
// and the right text cut short at each position: the exact difference from every form.
TEST(StringWithStd, InequalityFindsTheFirstDifferenceAtEveryPosition) {
  for (std::size_t size = 0; size <= 70; ++size) {
    const std::string base = run(size, 'a');
    const String left(base);
    for (std::size_t at = 0; at <= size; ++at) {
      for (const char changed : {'\xe9', 'A', '\0'}) {
        std::string other = base;
        if (at < size) other[at] = changed;
        else other += changed;
        SCOPED_TRACE(testing::Message() << size << " changed at " << at << " to " << int(changed));
        const int expected = expectedDifference(base, other);
        const String right(other);
        EXPECT_EQ(left != other, expected);
        EXPECT_EQ(left != std::string_view(other), expected);
        EXPECT_EQ(other != left, -expected);
        EXPECT_EQ(left != right, expectedDifference(base, textOf(right)));
        EXPECT_EQ(left != right.chars(), expectedDifference(base, textOf(right)));
        EXPECT_EQ(left != base.substr(0, at), expectedDifference(base, base.substr(0, at)));
      }
    }
  }
}

TEST(StringWithStd, HashesAsTheSameStdString) {
  for (const std::string& t : texts()) {
    EXPECT_EQ(std::hash<String>()(String(t)), std::hash<std::string>()(t)) << t;
  }
}

TEST(StringWithStd, SortsAndKeysLikeStdString) {
  std::vector<std::string> expected = texts();
  // Copied before expected is sorted, so both sorts start from the same order.
  std::vector<String> strings(expected.begin(), expected.end());
  std::sort(expected.begin(), expected.end());
  std::sort(strings.begin(), strings.end());
  ASSERT_EQ(strings.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(textOf(strings[i]), expected[i]);

  std::map<String, int> counts;
  std::set<String> seen;
  std::unordered_set<String> hashed;
  // map and set find repeats through operator<, unordered_set through std::hash and operator==, so
  // six words leave three keys.
  for (const char* word : {"b", "a", "b", "c", "a", "b"}) {
    ++counts[word];
    seen.insert(word);
    hashed.insert(word);
  }
  EXPECT_EQ(counts["a"], 2);
  EXPECT_EQ(counts["b"], 3);
  EXPECT_EQ(counts["c"], 1);
  EXPECT_EQ(textOf(*seen.begin()), "a");
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(hashed.size(), 3u);
  EXPECT_EQ(hashed.count(String("c")), 1u);
}

TEST(StringWithStd, ReadsWordsFromAStreamAsStdStringDoes) {
  const char* const inputs[] = {"  one two\n\tthree", "", "   ", "single", "\xe9t\xe9 x"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    std::istringstream byString(input), byStd(input);
    String word("unchanged");
    std::string stdWord = "unchanged";
    for (int i = 0; i < 4; ++i) {
      const bool read = static_cast<bool>(byString >> word);
      const bool stdRead = static_cast<bool>(byStd >> stdWord);
      EXPECT_EQ(read, stdRead) << i;
      // A read that finds no word leaves the target as it was: for "   " that is "unchanged". No
      // input holds more than three words, so the fourth read fails for each.
      EXPECT_EQ(textOf(word), stdWord) << i;
    }
  }
}

TEST(StringWithStd, AssignmentChainsAndKeepsTheRoomRules) {
  String a, b, c("a text of thirty characters!!");
  // Runs from the right: b takes the text of c, then a takes that of b. The 29 characters of c set
  // the room that a keeps below.
  a = b = c;
  EXPECT_EQ(textOf(a), textOf(c));
  EXPECT_EQ(textOf(b), textOf(c));
  std::string source = "ab";
  a = source;
  EXPECT_STREQ(a.chars(), "ab");
  EXPECT_EQ(a.room, 29);  // shorter text: room kept
  a = std::string_view("abc");
  EXPECT_EQ(a.room, 29);
}

// Each integer type has one toString, writing its value as std::to_string does.
TEST(StringWithStd, ToStringOfEveryIntegerTypeMatchesStdToString) {
  // Most limits go through std::to_string because the width of long, for one, depends on the
  // platform. Character and bool arguments print as numbers: 'A' gives "65".
  const std::vector<std::pair<String, std::string>> cases = {
      {toString(static_cast<signed char>(-5)), "-5"},
      {toString(static_cast<unsigned char>(200)), "200"},
      {toString(static_cast<short>(-32768)), "-32768"},
      {toString(static_cast<unsigned short>(65535)), "65535"},
      {toString(INT_MIN), std::to_string(INT_MIN)},
      {toString(40000u), "40000"},
      {toString(UINT_MAX), std::to_string(UINT_MAX)},
      {toString(5L), "5"},
      {toString(LONG_MIN), std::to_string(LONG_MIN)},
      {toString(ULONG_MAX), std::to_string(ULONG_MAX)},
      {toString(LLONG_MIN), std::to_string(LLONG_MIN)},
      {toString(LLONG_MAX), std::to_string(LLONG_MAX)},
      {toString(ULLONG_MAX), std::to_string(ULLONG_MAX)},
      {toString(std::vector<int>(3).size()), "3"},
      {toString(std::int64_t{-1}), "-1"},
      {toString('A'), "65"},
      {toString(true), "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(c.first), c.second);
}

TEST(StringWithStd, QuestionNumbersJoinFromTheLeft) {
  std::vector<std::string> made;
  // The literal meets the number's text first, then the second literal is added: for i = 3,
  // "Question 3" and then "Question 3: ".
  for (int i = 1; i <= 3; ++i) made.push_back("Question " + toString(i) + ": ");
  EXPECT_EQ(made[2], "Question 3: ");
}

}  // namespace
}  // namespace brivel
