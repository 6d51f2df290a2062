// quellor with its keys from a terminal and its output to a pipe (quellor | cat, in tmux
// at 80 x 25): the keys are read raw and decoded, as on a terminal, and the output is
// plain text that shows right when it reaches the screen.
#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"
#include "support/tmux_fixture.h"

namespace brivel::testing {
namespace {

using QuellorKeysToPipe = TmuxTest;

TEST_F(QuellorKeysToPipe, KeysAreRawAndDecodedWhileTheOutputGoesToAPipe) {
  TmuxSession session({"/bin/bash", "--norc", "--noprofile", "-i"});
  ASSERT_TRUE(session.started());
  session.sendText("PS1='$ '; clear");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("$")) << session.capture();
  // ($s: the command line never shows the mark the test waits for.)
  session.sendText("s=status; " + shellQuote(QUELLOR_PATH) + " | cat; echo \"$s=${PIPESTATUS[0]}\"");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("3. Quit")) << session.capture();
  // Each key is echoed once, by quellor (the terminal's own echo is off).
  session.sendText("1");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("Quit  1\n\nMass =")) << session.capture();
  // Backspace erases; an arrow key is a key, not Esc and "[A".
  session.sendText("12x");
  session.sendKey("BSpace");
  session.sendText("4");
  session.sendKey("Up");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("Mass =  124\n1.114456e+19 Joules")) << session.capture();
  session.sendText("3");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("Press any key...")) << session.capture();
  session.sendText(" ");
  ASSERT_TRUE(session.waitForText("status=0")) << session.capture();
  EXPECT_EQ(session.capture().find("[A"), std::string::npos) << session.capture();
}

}  // namespace
}  // namespace brivel::testing
