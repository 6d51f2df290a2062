// String: construction, assignment, joins, spans, comparisons, charAt and stream output,
// with a counting allocator to pin down when a String allocates and how much.
#include <brivel/text/string.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "support/counting_allocator.h"

namespace brivel {
namespace {

// Counts the heap blocks made between its construction and a call of made().
class AllocationWatch {
 public:
  AllocationWatch() : start_(testing::allocationsOnThisThread()) {}
  long made() const { return testing::allocationsOnThisThread() - start_; }

 private:
  long start_;
};

std::string textOf(const String& s) { return s.chars(); }

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

// A text of n characters whose every character tells its position (mod 26), so a wrong
// cut or shift shows.
std::string alphabetRun(std::size_t n, std::size_t start = 0) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += static_cast<char>('a' + (start + i) % 26);
  return out;
}

int sign(int value) { return (value > 0) - (value < 0); }

TEST(StringConstruction, DefaultIsEmptyWithoutAHeapBlock) {
  AllocationWatch watch;
  String s;
  EXPECT_EQ(watch.made(), 0);
  ASSERT_NE(s.text, nullptr);
  EXPECT_STREQ(s.chars(), "");
  EXPECT_EQ(s.size(), 0u);
  EXPECT_EQ(s.room, 0);
}

TEST(StringConstruction, OnlyTextsLongerThanTheLocalCapacityTakeAHeapBlock) {
  const std::string local = alphabetRun(String::LOCAL_CAPACITY);
  const std::string justOver = alphabetRun(String::LOCAL_CAPACITY + 1);
  const std::string long300 = alphabetRun(300);
  const struct {
    const char* source;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"a", "a"},
      {"abc", "abc"},
      {"with\xe9" "high\xff" "bytes", "with\xe9" "high\xff" "bytes"},
      {local.c_str(), local},
      {justOver.c_str(), justOver},
      {long300.c_str(), long300},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    AllocationWatch watch;
    String s(c.source);
    const bool onHeap = c.expected.size() > String::LOCAL_CAPACITY;
    EXPECT_EQ(watch.made(), onHeap ? 1 : 0);
    if (onHeap) {
      EXPECT_EQ(testing::lastAllocationSizeOnThisThread(), c.expected.size() + 1);
    }
    EXPECT_EQ(textOf(s), c.expected);
    EXPECT_EQ(s.size(), c.expected.size());
    EXPECT_EQ(s.room, static_cast<std::int16_t>(c.expected.size()));
  }
}

TEST(StringConstruction, CopyTakesTheTextLengthNotTheRoom) {
  String source(repeated('x', 200).c_str());
  source = "ab";
  ASSERT_EQ(source.room, 200);

  AllocationWatch watch;
  String copy(source);
  EXPECT_EQ(watch.made(), 0);
  EXPECT_EQ(copy.room, 2);
  EXPECT_STREQ(copy.chars(), "ab");
  EXPECT_NE(copy.text, source.text);

  const std::string thirty = alphabetRun(30);
  source = thirty.c_str();
  AllocationWatch second;
  String longCopy(source);
  EXPECT_EQ(second.made(), 1);
  EXPECT_EQ(testing::lastAllocationSizeOnThisThread(), 31u);
  EXPECT_EQ(longCopy.room, 30);

  // Deep: changing the source leaves the copies alone.
  source = "zz";
  EXPECT_STREQ(copy.chars(), "ab");
  EXPECT_EQ(textOf(longCopy), thirty);
}

TEST(StringConstruction, MoveLeavesTheSourceEmptyAndTheRoomAsACopyWould) {
  const std::string long40 = alphabetRun(40);
  for (const std::string& text : {std::string("short"), long40}) {
    SCOPED_TRACE(text);
    String source(repeated('y', 100).c_str());
    source = text.c_str();
    AllocationWatch watch;
    String moved(std::move(source));
    EXPECT_EQ(watch.made(), 0);
    EXPECT_EQ(textOf(moved), text);
    EXPECT_EQ(moved.room, static_cast<std::int16_t>(text.size()));
    EXPECT_STREQ(source.chars(), "");  // NOLINT(bugprone-use-after-move): the moved-from state
    EXPECT_EQ(source.size(), 0u);
    source = "again";
    EXPECT_STREQ(source.chars(), "again");
  }
}

TEST(StringConstruction, RoomSaturatesForTextsBeyondItsRange) {
  const std::string huge = alphabetRun(40000);
  String s(huge.c_str());
  EXPECT_EQ(textOf(s), huge);
  EXPECT_EQ(s.room, 32767);

  // Texts up to the buffer's size reuse it, whatever the saturated room says...
  const std::string fits = alphabetRun(32767, 3);
  const std::string longer = alphabetRun(33000, 5);
  char* before = s.text;
  AllocationWatch watch;
  s = fits.c_str();
  s = longer.c_str();
  EXPECT_EQ(watch.made(), 0);
  EXPECT_EQ(s.text, before);
  EXPECT_EQ(textOf(s), longer);
  EXPECT_EQ(s.room, 32767);

  // ...and one longer than the buffer gets a buffer of its own size.
  const std::string longest = alphabetRun(50000, 7);
  AllocationWatch second;
  s = longest.c_str();
  EXPECT_EQ(second.made(), 1);
  EXPECT_EQ(testing::lastAllocationSizeOnThisThread(), 50001u);
  EXPECT_EQ(textOf(s), longest);
  EXPECT_EQ(s.room, 32767);

  String copy(s);
  EXPECT_EQ(textOf(copy), longest);
}

TEST(StringAssignment, RoomGrowsOnlyWithALongerTextAndTheHeapOnlyPastTheBuffer) {
  const std::string thirty = alphabetRun(30), twentySix = alphabetRun(26, 1),
                    thirtyOne = alphabetRun(31, 2);
  // Each step: the text assigned, the room after it, whether a new heap block was made.
  const struct {
    std::string assigned;
    std::int16_t room;
    bool newBuffer;
  } steps[] = {
      {"abcdef", 6, false},   // from the default String's room 0; still local
      {"ab", 6, false},       // shorter: room kept
      {"", 6, false},
      {"abcdef", 6, false},   // equal to room: still fits
      {"abcdefg", 7, false},  // longer: room follows the text, the local buffer holds it
      {thirty, 30, true},     // past the local buffer: a heap block sized to the text
      {twentySix, 30, false},
      {thirty, 30, false},
      {thirtyOne, 31, true},
      {"x", 31, false},
  };
  String s;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.assigned);
    char* before = s.text;
    AllocationWatch watch;
    String& result = (s = step.assigned.c_str());
    EXPECT_EQ(&result, &s);
    EXPECT_EQ(watch.made(), step.newBuffer ? 1 : 0);
    EXPECT_EQ(s.text != before, step.newBuffer);
    EXPECT_EQ(textOf(s), step.assigned);
    EXPECT_EQ(s.size(), step.assigned.size());
    EXPECT_EQ(s.room, step.room);
  }
}

TEST(StringAssignment, StringFormCopiesOnlyTheText) {
  String s(alphabetRun(40).c_str());
  const String shorter(alphabetRun(30, 1).c_str());
  char* before = s.text;
  AllocationWatch watch;
  s = shorter;
  EXPECT_EQ(watch.made(), 0);
  EXPECT_EQ(s.text, before);
  EXPECT_EQ(textOf(s), textOf(shorter));
  EXPECT_EQ(s.room, 40);

  const String longer(alphabetRun(50, 2).c_str());
  s = longer;
  EXPECT_EQ(textOf(s), textOf(longer));
  EXPECT_EQ(s.room, 50);
  EXPECT_NE(s.text, longer.text);

  // A temporary longer than the room gives its buffer over; room as for a new buffer.
  String t("ab");
  t = String(alphabetRun(60).c_str());
  EXPECT_EQ(textOf(t), alphabetRun(60));
  EXPECT_EQ(t.room, 60);
  String u(alphabetRun(70).c_str());
  u = String("ab");
  EXPECT_STREQ(u.chars(), "ab");
  EXPECT_EQ(u.room, 70);
}

TEST(StringAssignment, SelfAndOverlappingSourcesAreSafe) {
  String s("hello world");
  String& same = s;  // through a reference, as self-assignment happens in real code
  s = same;
  EXPECT_STREQ(s.chars(), "hello world");
  EXPECT_EQ(s.room, 11);

  s = s.chars() + 6;  // the tail of its own buffer
  EXPECT_STREQ(s.chars(), "world");

  String t("ab");
  t = t.chars();
  EXPECT_STREQ(t.chars(), "ab");

  t = static_cast<const char*>(nullptr);
  EXPECT_STREQ(t.chars(), "");
}

struct JoinCase {
  std::string left;
  std::string right;
  std::string expected;
};

std::vector<JoinCase> joinCases() {
  const std::string left250 = alphabetRun(250);
  const std::string left256 = alphabetRun(256);
  const std::string left300 = alphabetRun(300);
  const std::string right10 = repeated('R', 10);
  const std::string right300 = alphabetRun(300, 7);
  return {
      {"abc", "def", "abcdef"},
      {"", "", ""},
      {"abc", "", "abc"},
      {"", "def", "def"},
      {left250, right10, left250 + "RRRRRR"},
      {left250, repeated('R', 6), left250 + "RRRRRR"},
      {left256, "x", left256},
      {left256, "", left256},
      {"", right300, right300.substr(0, 256)},
      // A left text beyond the ceiling is cut to it.
      {left300, "x", left300.substr(0, 256)},
  };
}

TEST(StringJoin, CutsAt256CharactersFromTheRight) {
  for (const auto& c : joinCases()) {
    SCOPED_TRACE(c.left.size());
    SCOPED_TRACE(c.right.size());
    const String left(c.left.c_str());
    const String byText = left + c.right.c_str();
    const String byString = left + String(c.right.c_str());
    EXPECT_EQ(textOf(byText), c.expected);
    EXPECT_EQ(textOf(byString), c.expected);
    EXPECT_EQ(byText.room, static_cast<std::int16_t>(c.expected.size()));
    EXPECT_EQ(textOf(left), c.left);  // the left operand is not changed
  }
}

TEST(StringJoin, TheCutDependsOnTheTextNotOnTheRoom) {
  String left(repeated('y', 200).c_str());
  left = "ab";
  const std::string right = alphabetRun(254);
  const String joined = left + right.c_str();
  EXPECT_EQ(textOf(joined), "ab" + right);
  EXPECT_EQ(joined.room, 256);
}

TEST(StringJoin, CostsAtMostOneAllocationForItsResult) {
  const String left(alphabetRun(200).c_str());
  const String right(alphabetRun(100).c_str());
  {
    AllocationWatch watch;
    const String joined = left + "def";
    EXPECT_EQ(watch.made(), 1);
    EXPECT_EQ(testing::lastAllocationSizeOnThisThread(), 204u);
  }
  {
    // Cut at the ceiling: still one block, sized to the 256 characters kept.
    AllocationWatch watch;
    const String joined = left + right.chars();
    EXPECT_EQ(watch.made(), 1);
    EXPECT_EQ(testing::lastAllocationSizeOnThisThread(), 257u);
  }
  {
    AllocationWatch watch;
    const String joined = left + right;
    EXPECT_EQ(watch.made(), 1);
  }
  {
    // A short result stays in the String itself.
    const String mass("Mass = ");
    AllocationWatch watch;
    const String joined = mass + "12.5 kg" + String(" ") + '!';
    EXPECT_EQ(watch.made(), 0);
    EXPECT_STREQ(joined.chars(), "Mass = 12.5 kg !");
  }
}

TEST(StringJoin, RightOperandMayLiveInTheWorkBuffer) {
  const String source("abcdefghij");
  const String left("12345");
  // A span is built in workBuffer; joining copies the left text there too.
  EXPECT_STREQ((left + source.spanChars(2, 5)).chars(), "12345cdef");

  // The span of the left text itself.
  EXPECT_STREQ((left + left.spanChars(1, 3)).chars(), "12345234");

  // A span shifted right by the join, overlapping where it came from.
  const char* shifted = source.spanChars(0, 9) + 2;
  EXPECT_STREQ((left + shifted).chars(), "12345cdefghij");

  // A pointer into the middle of workBuffer, ending at its terminator.
  const std::string long257 = alphabetRun(300);
  const char* span = String(long257.c_str()).spanChars(0, 299);
  ASSERT_EQ(std::strlen(span), 257u);
  const String tail = left + (span + 250);
  EXPECT_EQ(textOf(tail), "12345" + long257.substr(250, 7));

  // A long left text and a full-length span: cut to 256.
  const String wide(alphabetRun(200, 1).c_str());
  const std::string fullSpan = String(long257.c_str()).spanChars(0, 299);
  const String cut = wide + String(long257.c_str()).spanChars(0, 299);
  EXPECT_EQ(textOf(cut), alphabetRun(200, 1) + fullSpan.substr(0, 56));

  // The right operand overlapping the place where the left text is copied to.
  const String empty;
  const String fromEmpty = empty + String(long257.c_str()).spanChars(3, 299);
  EXPECT_EQ(textOf(fromEmpty), long257.substr(3, 256));
}

TEST(StringJoin, NullRightTextJoinsNothing) {
  const String left("abc");
  EXPECT_STREQ((left + static_cast<const char*>(nullptr)).chars(), "abc");
}

TEST(StringSpan, CopiesFromToBothIncluded) {
  const std::string t300 = alphabetRun(300);
  const struct {
    std::string text;
    std::int16_t from, to;
    std::string expected;
  } cases[] = {
      {"abcdef", 1, 3, "bcd"},
      {"abcdef", 0, 0, "a"},
      {"abcdef", 0, 5, "abcdef"},
      {"abcdef", 4, 10, "ef"},       // past the end: up to the end
      {"abcdef", 2, 1, ""},          // to = from - 1: empty
      {"abcdef", 6, 5, ""},          // from at the terminator
      {"abcdef", 6, 9, ""},
      {"", 0, 0, ""},
      {"", 0, -1, ""},
      {t300, 0, 299, t300.substr(0, 257)},
      {t300, 10, 400, t300.substr(10, 257)},
      {t300, 100, 32767, t300.substr(100, 257)},  // no overflow of the 16-bit to
      {t300, 0, 256, t300.substr(0, 257)},
      {t300, 0, 255, t300.substr(0, 256)},
      {t300, 299, 299, t300.substr(299, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text.size() << " " << c.from << ".." << c.to);
    const String s(c.text.c_str());
    const char* span = s.spanChars(c.from, c.to);
    EXPECT_EQ(span, String::workBuffer);
    EXPECT_EQ(std::string(span), c.expected);
  }
}

TEST(StringSpan, BadArgumentsGiveTheEmptyText) {
  const struct {
    std::int16_t from, to;
  } cases[] = {
      {-1, 2}, {-1, -2}, {7, 9}, {7, 6}, {3, 1}, {3, 0},
      {32767, 32767}, {-32768, 32767}, {0, -32768}, {32767, -32768},
  };
  const String s("abcdef");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << ".." << c.to);
    // Fill the buffer first, so a result left over from before would show.
    String(alphabetRun(300).c_str()).spanChars(0, 299);
    EXPECT_STREQ(s.spanChars(c.from, c.to), "");
  }
}

TEST(StringSpan, FillsTheCountBeyondTheTextWithZeros) {
  String(repeated('x', 257).c_str()).spanChars(0, 256);
  String("abcdef").spanChars(4, 10);
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(String::workBuffer[i], '\0') << i;
  EXPECT_EQ(String::workBuffer[8], 'x');
}

// Every span of short texts, inside the text and running past its end: the characters
// in workBuffer, zeros for the part past the end, the terminator after the count, and
// nothing written beyond it.
TEST(StringSpan, EverySpanOfAShortTextWritesOnlyItsCount) {
  for (std::size_t size : {0u, 1u, 3u, 8u, 23u, 24u, 40u}) {
    const std::string t = alphabetRun(size, 3);
    const String s(t.c_str());
    for (int from = 0; from <= static_cast<int>(size); ++from) {
      for (int to = from - 1; to <= from + 30; ++to) {
        SCOPED_TRACE(::testing::Message() << size << ": " << from << ".." << to);
        const std::size_t count = static_cast<std::size_t>(to - from + 1);
        std::memset(String::workBuffer, '#', sizeof String::workBuffer);
        const char* span = s.spanChars(static_cast<std::int16_t>(from), static_cast<std::int16_t>(to));
        ASSERT_EQ(span, String::workBuffer);
        const std::string wanted = t.substr(static_cast<std::size_t>(from), count);
        EXPECT_EQ(std::string(span, count), wanted + std::string(count - wanted.size(), '\0'));
        EXPECT_EQ(span[count], '\0');
        EXPECT_EQ(span[count + 1], '#');
      }
    }
  }
}

TEST(StringSpan, AllocatesNothing) {
  const String s("abcdef");
  AllocationWatch watch;
  s.spanChars(1, 3);
  s.spanChars(-5, 3);
  EXPECT_EQ(watch.made(), 0);
}

struct CompareCase {
  const char* left;
  const char* right;
  int equal;            // operator==
  int difference;       // operator!=, exact
  int same;             // sameText
  int orderSign;        // sign of compareText
};

const CompareCase kCompareCases[] = {
    {"abc", "abc", 1, 0, 1, 0},
    {"abc", "abd", 0, 'c' - 'd', 0, -1},
    {"abd", "abc", 0, 'd' - 'c', 0, 1},
    {"ab", "abc", 0, -'c', 0, -1},
    {"abc", "ab", 0, 'c', 0, 1},
    {"", "", 1, 0, 1, 0},
    {"", "a", 0, -'a', 0, -1},
    {"Hello", "hELLO", 0, 'H' - 'h', 1, 0},
    {"a", "B", 0, 'a' - 'B', 0, -1},
    {"B", "a", 0, 'B' - 'a', 0, 1},
    {"_", "a", 0, '_' - 'a', 0, 1},   // folding goes to upper case: '_' sorts after letters
    {"_", "A", 0, '_' - 'A', 0, 1},
    {"[", "a", 0, '[' - 'a', 0, 1},
    {"ABC", "ab", 0, 'A' - 'a', 0, 1},
    {"ab", "ABC", 0, 'a' - 'A', 0, -1},
    {"\xe9", "a", 0, 0xe9 - 'a', 0, 1},  // bytes compare as 0..255
    {"a", "\xff", 0, 'a' - 0xff, 0, -1},
    {"\xff", "", 0, 255, 0, 1},
    {"\xe9", "\xc9", 0, 0xe9 - 0xc9, 0, 1},  // only a..z fold
    {"x{", "X[", 0, 'x' - 'X', 0, 1},
};

TEST(StringCompare, TextAndStringFormsAgree) {
  for (const auto& c : kCompareCases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.left << "\" vs \"" << c.right << '"');
    const String left(c.left);
    const String right(c.right);
    EXPECT_EQ(left == c.right, c.equal);
    EXPECT_EQ(left == right, c.equal);
    EXPECT_EQ(left != c.right, c.difference);
    EXPECT_EQ(left != right, c.difference);
    EXPECT_EQ(left.sameText(c.right), c.same);
    EXPECT_EQ(left.sameText(right), c.same);
    EXPECT_EQ(sign(left.compareText(c.right)), c.orderSign);
    EXPECT_EQ(sign(left.compareText(right)), c.orderSign);
  }
}

TEST(StringCompare, ComparesTheTextNotTheBuffer) {
  String s(repeated('z', 50).c_str());
  s = "abc";  // bytes beyond the terminator still hold 'z's
  EXPECT_EQ(s == "abc", 1);
  EXPECT_EQ(s != "abc", 0);
  EXPECT_EQ(s.sameText("ABC"), 1);
  EXPECT_EQ(s.compareText("abc"), 0);
}

TEST(StringCharAt, OneCharacterInsideTheTextElseEmpty) {
  const struct {
    std::int16_t index;
    const char* expected;
  } cases[] = {
      {0, "x"}, {1, "y"}, {2, "z"}, {3, ""}, {-1, ""}, {32767, ""}, {-32768, ""},
  };
  const String s("xyz");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const String one = s.charAt(c.index);
    EXPECT_STREQ(one.chars(), c.expected);
    EXPECT_EQ(one.room, static_cast<std::int16_t>(std::strlen(c.expected)));
  }
}

TEST(StringCharAt, SeesTheTextEndNotTheRoom) {
  String s("abcdef");
  s = "ab";
  EXPECT_STREQ(s.charAt(1).chars(), "b");
  EXPECT_STREQ(s.charAt(3).chars(), "");
}

TEST(StringOutput, IsAPlainTextInsertion) {
  const struct {
    const char* text;
    int width;
    bool left;
    std::string expected;
  } cases[] = {
      {"abc", 0, false, "abc"},
      {"abc", 6, false, "***abc"},
      {"abc", 6, true, "abc***"},
      {"abcdef", 3, false, "abcdef"},
      {"", 2, false, "**"},
      {"\xc0\xc4\xd9", 0, false, "\xc0\xc4\xd9"},  // bytes pass unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::ostringstream out;
    out << std::setfill('*') << std::setw(c.width) << (c.left ? std::left : std::right)
        << String(c.text);
    EXPECT_EQ(out.str(), c.expected);
  }
}

TEST(StringOutput, ChainsWithOtherInsertions) {
  std::ostringstream out;
  out << String("E = ") << 3 << String(" J");
  EXPECT_EQ(out.str(), "E = 3 J");
}

}  // namespace
}  // namespace brivel
