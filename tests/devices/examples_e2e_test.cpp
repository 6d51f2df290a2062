// The example programs in a real terminal emulator (tmux at 80 x 25), used as a newcomer
// would use them. Skipped when the examples are not built.
#include <gtest/gtest.h>

#include <string>

#include "support/tmux_fixture.h"

namespace brivel::testing {
namespace {

// Runs three interactive example programs in tmux and checks their screen text and exit status.
// Each test starts its own session, waits for a prompt before sending input, and waits for the
// reply before the next input, so keys are not sent ahead of the screen they answer. Defining
// BRIVEL_EXAMPLE_KEY_CODES compiles in all three tests, so the other two path macros must be
// defined with it.
class ExamplesEndToEnd : public TmuxTest {
 protected:
  void SetUp() override {
#ifndef BRIVEL_EXAMPLE_KEY_CODES
    GTEST_SKIP() << "the examples are not built";
#endif
    TmuxTest::SetUp();
  }
};

#ifdef BRIVEL_EXAMPLE_KEY_CODES

TEST_F(ExamplesEndToEnd, KeyCodesShowsFoldedCodesAndEndsOnEscape) {
  TmuxSession session({BRIVEL_EXAMPLE_KEY_CODES});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("Esc ends."));
  session.sendText("a");
  EXPECT_TRUE(session.waitForText("code 97  'a'"));
  session.sendKey("Left");
  // Extended keys are folded to 256 plus the scan code: 256 + 75 = 331 here, and 256 + 59 = 315
  // for F1.
  EXPECT_TRUE(session.waitForText("code 331  (extended: 0, then scan code 75)  Left"));
  session.sendKey("F1");
  EXPECT_TRUE(session.waitForText("code 315  (extended: 0, then scan code 59)  F1"));
  session.sendKey("Escape");
  EXPECT_TRUE(session.waitForText("Press any key..."));
  session.sendText("x");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST_F(ExamplesEndToEnd, MouseClickFollowsTheMouseAndContinuesOnAClick) {
  TmuxSession session({BRIVEL_EXAMPLE_MOUSE_CLICK});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("click to continue; Esc quits."));
  // In an SGR mouse report 35 is 32 for motion plus 3 for no button, hence "buttons 0". Pixels
  // count from 0 in cells of 8: (20 - 1) * 8 = 152 and (10 - 1) * 8 = 72.
  session.sendBytes("\x1b[<35;20;10M");
  EXPECT_TRUE(session.waitForText("Mouse at column 20, row 10  (x 152, y 72)  buttons 0"))
      << session.capture();
  // The status follows a held button too; the release after it is the click.
  session.sendBytes("\x1b[<0;20;10M");
  EXPECT_TRUE(session.waitForText("buttons 1")) << session.capture();
  // The final lowercase 'm' marks a release; 'M' is a press or motion.
  session.sendBytes("\x1b[<0;20;10m");
  EXPECT_TRUE(session.waitForText("You clicked with the left button."));
  session.sendKey("Escape");
  EXPECT_EQ(session.waitForExit(), 0);
  // Esc must end this example without the closing pause that the key code example shows.
  EXPECT_EQ(session.capture().find("Press any key..."), std::string::npos);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

TEST_F(ExamplesEndToEnd, TimedWaitsRunsOutThenQuitsOnQ) {
  TmuxSession session({BRIVEL_EXAMPLE_TIMED_WAITS});
  ASSERT_TRUE(session.started());
  // Nothing is typed before this point, so the first wait has to expire by itself.
  ASSERT_TRUE(session.waitForText("No key came: the wait ran out."));
  ASSERT_TRUE(session.waitForText("press q to end the program now: 5"));
  session.sendText("q");
  EXPECT_EQ(session.waitForExit(), 0);
  // The later Enter prompt must be absent, which shows that q ended the program during the
  // countdown.
  EXPECT_EQ(session.capture().find("Now press Enter"), std::string::npos);
}

#endif

}  // namespace
}  // namespace brivel::testing
