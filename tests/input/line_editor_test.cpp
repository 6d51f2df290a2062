/*
 * Runs the line editor on a scripted console: a test queues keys, calls readLine() and checks the
 * returned text, entryAborted, the cursor and the screen rows. The entry that Right arrow recalls
 * outlives a single read, so tests that depend on it first plant a known one with remember(). Keys
 * that a read leaves behind stay queued in the device and would be taken by the next read.
 */
#include <brivel/input/line_editor.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <brivel/frame/platform/console_platform.h>
#include "support/scripted_console_fixture.h"

namespace brivel {
namespace {

const std::string ENTER = "\r";
const std::string ESC = "\x1b";
const std::string BACKSPACE = "\b";
const std::string CTRL_C = "\x03";

// An extended key arrives as two characters, NUL and then the scan code. The NUL comes from the
// counting constructor because a plain literal converted to std::string would end at it.
std::string extended(unsigned char scanCode) { return std::string(1, '\0') + char(scanCode); }
const std::string LEFT = extended(SCAN_LEFT);
const std::string RIGHT = extended(SCAN_RIGHT);

class LineEditorTest : public testing::ScriptedConsoleTest {
 protected:
  // Prints the prompt, queues the keys and reads one line.
  std::string enter(const std::string& prompt, const std::string& keys) {
    consoleOut() << prompt;
    device().pressKeys(keys);
    String line = readLine();
    return line.chars();
  }
  // Leaves a known previous entry behind (an entry ended by Enter on a non-empty line).
  void remember(const std::string& text) {
    // The text must be non-empty and shorter than the row, since neither an empty line nor one
    // that fills its row is remembered. The clearing that follows puts the next prompt back on row
    // 1, where the tests look for it.
    ASSERT_EQ(enter("", text + ENTER), text);
    consoleClearScreen();
  }
};

TEST_F(LineEditorTest, EnterAtOnceEndsTheLineAndReturnsNothing) {
  remember("456");
  EXPECT_EQ(enter("Mass =  ", ENTER), "");
  EXPECT_EQ(entryAborted, 0);
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleRow(), 2);
  // Trailing blanks are not part of the screen text, so the two after the equals sign are missing
  // here.
  EXPECT_EQ(device().screenText(), "Mass =");
  // The empty line did not replace the previous entry.
  EXPECT_EQ(enter("", RIGHT + RIGHT + RIGHT + ENTER), "456");
}

TEST_F(LineEditorTest, EscErasesTheTypedTextAndSetsEntryAborted) {
  remember("xyz");
  consoleOut() << "Mass =  ";
  device().pressKeys("ab" + ESC);
  EXPECT_STREQ(readLine().chars(), "");
  EXPECT_EQ(entryAborted, 1);
  EXPECT_EQ(device().screenText(), "Mass =");
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleRow(), 2);
  // Three Rights bring back all of "xyz": the "ab" given up with Esc did not become the entry to
  // recall.
  EXPECT_EQ(enter("", RIGHT + RIGHT + RIGHT + ENTER), "xyz");
  EXPECT_EQ(entryAborted, 0);  // cleared by the next call
}

TEST_F(LineEditorTest, EscAtOnceClearsTheRestOfTheRow) {
  consoleOut() << "prompt> leftover";
  // "prompt> " takes eight columns, so column 9 is the 'l' of "leftover". Esc clears from there to
  // the end of the row even though nothing was typed in this entry.
  consoleMoveCursor(9, 1);
  device().pressKeys(ESC);
  EXPECT_STREQ(readLine().chars(), "");
  EXPECT_EQ(entryAborted, 1);
  EXPECT_EQ(device().rowText(1), "prompt>");
  EXPECT_EQ(consoleRow(), 2);
}

struct EditCase {
  const char* name;
  std::string keys;
  std::string expected;
  // The default copies expected, so expected must stay declared before shown: members are
  // initialized in the order of their declaration.
  std::string shown = expected;  // the echo as UTF-8, where it differs from the line
};

// Shown in test listings instead of the bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class LineEditorKeys : public LineEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditorKeys, ProduceTheLineAndItsEcho) {
  const EditCase& c = GetParam();
  EXPECT_EQ(enter("> ", c.keys), c.expected);
  EXPECT_EQ(entryAborted, 0);
  // Row 1 holds the prompt and the final state of the echo, so an erased character that stayed
  // visible would fail here although the returned line was right.
  EXPECT_EQ(device().rowText(1), "> " + c.shown);
  EXPECT_EQ(consoleRow(), 2);
  EXPECT_EQ(consoleColumn(), 1);
}

const std::string kIgnoredExtended = extended(SCAN_UP) + extended(SCAN_DOWN) +
                                     extended(SCAN_HOME) + extended(SCAN_END) +
                                     extended(SCAN_DEL) + extended(SCAN_F1) +
                                     extended(SCAN_F12) + extended(SCAN_INS);

// The case names become part of the test names, so they must be unique and alphanumeric. The
// length 6 in the control code case counts 'a', four ignored codes and 127, which is kept. In the
// high byte case the literal is split before the 'b', which would otherwise be read as another hex
// digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, LineEditorKeys,
    ::testing::Values(
        EditCase{"Plain", "hello world" + ENTER, "hello world"},
        EditCase{"BackspaceErasesTheLast", "12" + BACKSPACE + "3" + ENTER, "13"},
        EditCase{"LeftArrowErasesLikeBackspace", "12" + LEFT + ENTER, "1"},
        EditCase{"EraseWithNothingTypedDoesNothing", BACKSPACE + LEFT + "a" + ENTER, "a"},
        EditCase{"EraseEverythingThenType", "ab" + BACKSPACE + BACKSPACE + BACKSPACE + "c" + ENTER, "c"},
        EditCase{"OtherExtendedKeysAreIgnored", "a" + kIgnoredExtended + "b" + ENTER, "ab"},
        EditCase{"ControlCodesAreIgnored", std::string("a\x01\t\n\x1f\x7f", 6) + ENTER, "a\x7f", "a⌂"},
        EditCase{"HighBytesAreIgnored", "a\x80\xc4\xff" "b" + ENTER, "ab"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, RightArrowRecallsThePreviousEntryAtTheCurrentPosition) {
  remember("456");
  EXPECT_EQ(enter("", RIGHT + RIGHT + RIGHT + ENTER), "456");
  EXPECT_EQ(enter("", RIGHT + RIGHT + RIGHT + RIGHT + ENTER), "456");
  // Right copies the character of the previous entry that stands at the current length. The '9'
  // makes that length 1, so the two Rights fetch the '5' and '6' of "456".
  EXPECT_EQ(enter("", "9" + RIGHT + RIGHT + ENTER), "956");
  // Recall follows erasing: the position is always the current length.
  remember("12x");
  EXPECT_EQ(enter("", RIGHT + RIGHT + "3" + ENTER), "123");
  remember("abc");
  // Two Rights give "ab", Backspace leaves "a", and the next two fetch 'b' and 'c' again.
  EXPECT_EQ(enter("", RIGHT + RIGHT + BACKSPACE + RIGHT + RIGHT + ENTER), "abc");
}

TEST_F(LineEditorTest, RecallIsEchoed) {
  remember("789");
  EXPECT_EQ(enter("N: ", RIGHT + RIGHT + ENTER), "78");
  EXPECT_EQ(device().rowText(1), "N: 78");
}

// "Mass =  " puts the text in column 9: 71 characters fit, the 72nd lands in column 80.
TEST_F(LineEditorTest, TheSeventySecondCharacterAfterAnEightColumnPromptFillsTheRow) {
  const std::string fits(71, 'a');
  EXPECT_EQ(enter("Mass =  ", fits + ENTER), fits);
  consoleClearScreen();

  remember("kept");
  // The mark leaves out what remember() wrote, so the search for a line end below sees the
  // overfull entry alone.
  const std::size_t mark = device().transcript().size();
  const std::string overfull(72, 'b');
  EXPECT_EQ(enter("Mass =  ", overfull + "ccc" + ENTER), "");
  EXPECT_EQ(entryAborted, 0);
  EXPECT_EQ(device().rowText(1), "Mass =  " + overfull);
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleRow(), 2);
  EXPECT_EQ(device().transcript().find('\n', mark), std::string::npos);  // no end of line
  // These are "ccc" and Enter. They are drained below because the next enter() would otherwise
  // read them ahead of its own keys.
  EXPECT_EQ(device().keysLeft(), 4u);  // the keys after the full row stay unread
  // The abandoned line is not remembered.
  while (device().keysLeft() > 0) consoleGetKey();
  EXPECT_EQ(enter("", RIGHT + RIGHT + RIGHT + RIGHT + ENTER), "kept");
}

TEST_F(LineEditorTest, RecallThatReachesTheLastColumnFillsTheRowToo) {
  remember(std::string(79, 'r'));
  std::string keys;
  for (int i = 0; i < 79; ++i) keys += RIGHT;
  // The prompt takes column 1 and the 79 recalled characters columns 2 to 80. No Enter is queued:
  // filling the row is what ends the entry.
  EXPECT_EQ(enter(">", keys), "");
  EXPECT_EQ(device().rowText(1), ">" + std::string(79, 'r'));
  EXPECT_EQ(consoleRow(), 2);
}

TEST_F(LineEditorTest, OnTheBottomRowTheWrapScrollsAndStillEndsTheEntry) {
  consoleMoveCursor(1, 25);
  const std::string overfull(72, 'z');
  // The entry starts on row 25, the last one. The wrap moves the full row up to row 24 and leaves
  // the cursor at the start of an empty row 25, with the Enter still unread.
  EXPECT_EQ(enter("Mass =  ", overfull + ENTER), "");
  EXPECT_EQ(consoleRow(), 25);
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(device().rowText(24), "Mass =  " + overfull);
  EXPECT_EQ(device().rowText(25), "");
  EXPECT_EQ(device().keysLeft(), 1u);
}

TEST_F(LineEditorTest, CtrlCShowsItsNoticeSoundsAndEndsWithStatusOne) {
  consoleOut() << "Mass =  ";
  device().pressKeys("12" + CTRL_C);
  device().pressKey('k', 5000);  // the key for the finish pause, typed later
  // Ctrl-C ends the program instead of returning a line, so the read runs inside runUntilExit,
  // which hands back the exit status.
  std::optional<int> code = runUntilExit([] { readLine(); });
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 1);
  EXPECT_EQ(device().rowText(1), "Mass =  12<Ctrl-C>");
  ASSERT_FALSE(device().tones().empty());
  const ToneRecord& notice = device().tones().front();
  EXPECT_EQ(notice.hertz, 1000);
  EXPECT_EQ(notice.startMs, 0);
  EXPECT_EQ(notice.stopMs, 100);  // on through the 100 ms wait, until the finish silences it
  EXPECT_NE(device().screenText().find("Press any key..."), std::string::npos);
}

}  // namespace
}  // namespace brivel
