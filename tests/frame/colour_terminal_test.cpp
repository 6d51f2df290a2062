// A program's own colour sequences in a real terminal emulator: tmux at 80 x 25 runs the
// colour probe (tests/frame/colour_probe.cpp), and the test reads the screen with its
// colours (capture-pane -e) and the cursor.
#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"
#include "support/tmux_fixture.h"

namespace brivel::testing {
namespace {

const std::string kProbe = BRIVEL_COLOUR_PROBE;

using ColourTerminal = TmuxTest;

// The first row as tmux shows it, with its colour sequences.
std::string colouredRow(const TmuxSession& session) {
  std::string screen = session.tmux({"capture-pane", "-p", "-e", "-t", "main"});
  return screen.substr(0, screen.find('\n'));
}

TEST_F(ColourTerminal, TheProgramsSequencesColourTheTextAndTheCursorModelStaysRight) {
  TmuxSession session({kProbe}, {"TERM=xterm-256color"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("ready")) << session.capture();
  // The text shows without the sequences' bytes, and the terminal's cursor and the
  // model agree: five characters, so column 6, and then one more.
  EXPECT_EQ(session.captureRow(1), "AredBY");
  EXPECT_EQ(session.captureRow(2), "model column 6 then 7");
  const std::string coloured = colouredRow(session);
  EXPECT_NE(coloured.find("\x1b[31mred"), std::string::npos) << coloured;
  // Bold, yellow and blue, in whatever order tmux gives its own attributes.
  EXPECT_NE(coloured.find("\x1b[1m"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[33m"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[44mY"), std::string::npos) << coloured;
  session.sendText("q");
  EXPECT_EQ(session.waitForExit(), 0);
}


// The library's colour calls become SGR sequences on a colour terminal (light red text,
// then a blue background, then the terminal's own colours again), they take no column, and
// hideCursor hides the terminal's cursor until the end shows it again.
TEST_F(ColourTerminal, TheColourCallsAndTheHiddenCursorReachTheTerminal) {
  TmuxSession session({kProbe, "calls"}, {"TERM=xterm-256color"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("ready")) << session.capture();
  // "RBN column " written, the sequences taking no column: the model stands in column 12.
  EXPECT_EQ(session.captureRow(1), "RBN column 12");
  const std::string coloured = colouredRow(session);
  EXPECT_NE(coloured.find("\x1b[91mR"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[44mB"), std::string::npos) << coloured;
  EXPECT_EQ(session.tmux({"display-message", "-p", "-t", "main", "#{cursor_flag}"}), "0\n");
  session.sendText("q");
  EXPECT_EQ(session.waitForExit(), 0);
}


// On a terminal that takes no escape sequences the colour calls and hideCursor send none.
TEST(ColourDumbTerminal, TheCallsSendNoEscapeSequence) {
  ChildOptions options;
  options.onTerminal = true;
  ChildProcess probe({"env", "TERM=dumb", kProbe, "calls"}, options);
  ASSERT_TRUE(probe.readUntilContains("ready")) << probe.seen();
  ASSERT_TRUE(probe.send("q"));
  probe.readToEnd();
  EXPECT_EQ(probe.wait(ChildProcess::kDefaultWait), 0);
  EXPECT_EQ(probe.seen().find('\x1b'), std::string::npos) << probe.seen();
}

}  // namespace
}  // namespace brivel::testing
