// UTF-8 text and line input through the standard streams, end to end: the probe program
// (tests/frame/terminal_probe.cpp) in tmux at 80 x 25, and on pipes.
#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"
#include "support/tmux_fixture.h"

namespace brivel::testing {
namespace {

const std::string kProbe = BRIVEL_TERMINAL_PROBE;
const std::string kTextRow =
    "Zo\xC3\xAB 20\xC2\xB0" "C \xE2\x82\xAC" "5 \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90 "
    "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 ";  // the UTF-8 text, then the CP437 box as shown
const std::string kMarker = "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80[Invalid character]";
const std::string kDegreesPrompt = "Temp\xC3\xA9rature \xC2\xB0" "C? ";
// The screen's capture has no trailing blanks.
const std::string kDegreesPromptShown = kDegreesPrompt.substr(0, kDegreesPrompt.size() - 1);

// Characters, not bytes, up to a place in UTF-8 text: the cells before it on the screen.
std::size_t cellsBefore(const std::string& text, std::size_t place) {
  std::size_t cells = 0;
  for (std::size_t i = 0; i < place; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++cells;
  return cells;
}

// The marker row for an entry row: blanks up to the column of the faulty character.
std::string markerUnder(const std::string& entryRow, char faulty) {
  return std::string(cellsBefore(entryRow, entryRow.rfind(faulty)), ' ') + kMarker;
}

// What the "utf8" mode shows for the entries 12x, 7, 3y and 21, row by row: on the
// screen, and on a pipe with a line end after the last row.
std::string utf8Transcript() {
  const std::string entryRow = kTextRow + "n? 12x";
  const std::string degreesRow = kDegreesPrompt + "3y";
  return entryRow + "\n" + markerUnder(entryRow, 'x') + "\n\nn? 7\n" + degreesRow + "\n" +
         markerUnder(degreesRow, 'y') + "\n\n" + kDegreesPrompt + "21\ngot 7 21\n"
         "wide \xE6\x97\xA5\xE6\x9C\xAC col=10\n"
         "utf8 \xC4\x80\n"
         "cp437 \xE2\x94\x80\xC3\x87 \xE2\x94\x9C\xC2\xBD";  // ─Ç ├½
}

using StandardStreamsInTmux = TmuxTest;

// The text as written, one cell a character: the marker stands under the faulty character
// on the row after the UTF-8 text, for a prompt after it and for a UTF-8 prompt.
TEST_F(StandardStreamsInTmux, Utf8TextAndCodePage437BoxShowAsWrittenAndTheMarkerCountsCells) {
  TmuxSession session({kProbe, "utf8"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("n?")) << session.capture();
  session.sendText("12x");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("[Invalid character]\n\nn?")) << session.capture();
  session.sendText("7");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText(kDegreesPromptShown)) << session.capture();
  session.sendText("3y");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("[Invalid character]\n\n" + kDegreesPromptShown)) << session.capture();
  session.sendText("21");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("cp437")) << session.capture();
  EXPECT_EQ(session.capture(), utf8Transcript());
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

// std::getline, fgets and scanf after startProgram read lines as the line editor gives
// them: echoed, Backspace and Left erase, Enter ends the line.
TEST_F(StandardStreamsInTmux, GetlineFgetsAndScanfReadTheLineAsTyped) {
  TmuxSession session({kProbe, "stdin"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("City?")) << session.capture();
  session.sendText("Oslx");
  session.sendKey("BSpace");
  session.sendText("o");
  ASSERT_TRUE(session.waitForText("City? Oslo")) << session.capture();
  EXPECT_TRUE(session.waitForCursor(11, 1)) << "the cursor follows the echo";
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("Line?")) << session.capture();
  session.sendText("two wordz");
  session.sendKey("Left");
  session.sendText("s");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("Number?")) << session.capture();
  session.sendText("428");
  session.sendKey("BSpace");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("number=")) << session.capture();
  EXPECT_EQ(session.capture(),
            "City? Oslo\nLine? two words\nNumber? 42\n"
            "city=[Oslo] line=[two words\\x0A] number=42 (1)");
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

// Ctrl-C while std::getline reads ends the program as it does in any entry.
TEST_F(StandardStreamsInTmux, CtrlCInAStandardStreamReadEndsTheProgram) {
  TmuxSession session({kProbe, "stdin"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("City?")) << session.capture();
  session.sendText("Os");
  session.sendKey("C-c");
  ASSERT_TRUE(session.waitForText("City? Os<Ctrl-C>")) << session.capture();
  ASSERT_TRUE(session.waitForText("Press any key")) << session.capture();
  session.sendText(" ");
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

// Runs the probe with its input on a pipe (closed after it); what it wrote on its stdout
// (a pipe too). status gets its exit status, -1 when it did not exit by itself in time.
std::string runOnPipes(const std::string& mode, const std::string& input, int* status) {
  return runWithInput({kProbe, mode}, input, status);
}

// On a pipe the bytes written out follow the same rule: UTF-8 as it is, code page 437 in
// its UTF-8 form, printf in order with std::cout, the marker under the faulty character.
TEST(StandardStreamsOnPipes, TheBytesWrittenOutAreUtf8WithCodePage437BytesInTheirUtf8Form) {
  int status = -1;
  std::string output = runOnPipes("utf8", "12x\n7\n3y\n21\n", &status);
  EXPECT_EQ(output, utf8Transcript() + "\n");
  EXPECT_EQ(status, 0);
}

// On a pipe the standard streams read stdin's bytes as they stand, and share them with the
// key reading in order: each byte is read once, by whichever reads first.
TEST(StandardStreamsOnPipes, StdinIsSharedWithTheKeysInOrder) {
  const struct {
    const char* mode;
    std::string input;
    std::string output;
  } cases[] = {
      {"stdin", "Oslx\bo\nmore line\n42\n",
       "City? Line? Number? city=[Oslx\\x08o] line=[more line\\x0A] number=42 (1)\n"},
      {"stdin", "only\n", "City? Line? Number? city=[only] line=[(none)] number=-1 (-1)\n"},
      // The LF of a CR LF that ended a number entry is the entry's, not the next line's.
      {"mixed", "Oslo\r\n7\r\nnext line\r\nZ",
       "City? Entry? 7\nLine? city=[Oslo\\x0D] entry=7 line=[next line\\x0D\\x0A] char=90 end=-1\n"},
      // A faulty entry asks again from the next line; stdio goes on after it.
      {"mixed", "a\nx\n5\nline\nQ",
       "City? Entry? x\n" + markerUnder("City? Entry? x", 'x') + "\n\nEntry? 5\n"
       "Line? city=[a] entry=5 line=[line\\x0A] char=81 end=-1\n"},
  };
  for (const auto& c : cases) {
    int status = -1;
    std::string output = runOnPipes(c.mode, c.input, &status);
    EXPECT_EQ(output, c.output) << c.input;
    EXPECT_EQ(status, 0) << c.input;
  }
}

}  // namespace
}  // namespace brivel::testing
