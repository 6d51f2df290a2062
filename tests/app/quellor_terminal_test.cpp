// quellor in a real terminal emulator: tmux at 80 x 25, keys sent as a terminal sends them,
// the screen captured. Every wait polls the screen until a deadline.
#include <gtest/gtest.h>

#include <string>

#include "testing/tmux_session.h"

namespace brivel {
namespace {

using testing::TmuxSession;

const std::string MENU = "1.Convert/2.Credits and Notes/3. Quit";

std::string withoutTrailingEmptyRows(std::string screen) {
  while (!screen.empty() && screen.back() == '\n') screen.pop_back();
  return screen;
}

class QuellorTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
  // Types a line and presses Enter.
  static void enter(TmuxSession& session, const std::string& text) {
    if (!text.empty()) session.sendText(text);
    session.sendKey("Enter");
  }
  static void expectTerminalRestored(const TmuxSession& session) {
    EXPECT_FALSE(session.ttySettingsBefore().empty());
    EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
  }
};

TEST_F(QuellorTerminalTest, TheTypicalEventOnTheScreen) {
  TmuxSession session({QUELLOR_PATH});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText(MENU));
  enter(session, "1");
  ASSERT_TRUE(session.waitForText("Mass ="));
  enter(session, "12x4");
  // The prompt comes again only after the marker and the beep.
  ASSERT_TRUE(session.waitForText("[Invalid character]\n\nMass ="));
  session.sendKey("Right");
  session.sendKey("Right");
  enter(session, "4");
  ASSERT_TRUE(session.waitForText("Joules\n" + MENU));
  EXPECT_EQ(withoutTrailingEmptyRows(session.capture()),
            "Quellor for Metric\n" + MENU + "  1\n\nMass =  12x4\n"
            "          └──[Invalid character]\n\nMass =  124\n1.114456e+19 Joules\n" + MENU);
  // The cursor waits just after the menu prompt, in column 40 of row 9.
  EXPECT_EQ(session.cursor(), std::make_pair(40, 9));
  session.sendKey("C-c");
  ASSERT_TRUE(session.waitForText("Press any key..."));
  session.sendText("x");
  EXPECT_EQ(session.waitForExit(), 1);
}

TEST_F(QuellorTerminalTest, QuitPausesAndEndsWithStatusZero) {
  TmuxSession session({QUELLOR_PATH});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText(MENU));
  enter(session, "2");
  ASSERT_TRUE(session.waitForText("Accuracy is closest in Metric version.\n" + MENU));
  enter(session, "3");
  ASSERT_TRUE(session.waitForText(MENU + "  3\n\n\nPress any key..."));
  EXPECT_FALSE(session.waitForExit(std::chrono::milliseconds(300)).has_value());  // it waits
  session.sendText("q");
  EXPECT_EQ(session.waitForExit(), 0);
  expectTerminalRestored(session);
  // The pause's line is ended, so what the shell prints next starts a line of its own.
  const int pauseRow = session.cursor().second - 1;
  EXPECT_EQ(session.captureRow(pauseRow), "Press any key...");
  EXPECT_EQ(session.cursor().first, 1);
}

TEST_F(QuellorTerminalTest, AStrayMousePressAtTheMenuDoesNotHoldUpTheFinish) {
  // Mouse reporting is off at the menu: a press report there was typed or pasted, not a
  // button the program saw go down, and no release for it will ever come.
  const struct {
    const char* form;
    const char* press;
  } presses[] = {{"SGR", "\x1b[<0;10;10M"}, {"X10", "\x1b[M !!"}};
  for (const auto& p : presses) {
    TmuxSession session({QUELLOR_PATH});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitForText(MENU));
    session.sendBytes(p.press);
    enter(session, "3");
    ASSERT_TRUE(session.waitForText(MENU + "  3\n\n\nPress any key...")) << p.form << "\n" << session.capture();
    session.sendText("q");
    EXPECT_EQ(session.waitForExit(), 0) << p.form;
    expectTerminalRestored(session);
  }
}

TEST_F(QuellorTerminalTest, CtrlCDuringAnEntryEndsWithStatusOne) {
  TmuxSession session({QUELLOR_PATH});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText(MENU));
  enter(session, "1");
  ASSERT_TRUE(session.waitForText("Mass ="));
  session.sendText("12");
  session.sendKey("C-c");
  ASSERT_TRUE(session.waitForText("Mass =  12<Ctrl-C>\n\nPress any key..."));
  session.sendKey("Enter");
  EXPECT_EQ(session.waitForExit(), 1);
  expectTerminalRestored(session);
}

TEST_F(QuellorTerminalTest, EscAndEditingKeysBehaveAsOnThePc) {
  TmuxSession session({QUELLOR_PATH});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText(MENU));
  enter(session, "1");
  ASSERT_TRUE(session.waitForText("Mass ="));
  session.sendText("9x");
  session.sendKey("BSpace");
  session.sendText("y");
  session.sendKey("Left");
  session.sendKey("Left");
  session.sendKey("Home");
  session.sendKey("F1");
  enter(session, "2");
  ASSERT_TRUE(session.waitForText("Mass =  2\n1.79751e+17 Joules\n" + MENU)) << session.capture();
  enter(session, "1");
  ASSERT_TRUE(session.waitForText("Joules\n" + MENU + "  1\n\nMass ="));
  session.sendText("55");
  session.sendKey("Escape");
  ASSERT_TRUE(session.waitForText("Joules\n" + MENU + "  1\n\nMass =\n0 Joules\n" + MENU));
  enter(session, "3");
  ASSERT_TRUE(session.waitForText("Press any key..."));
  session.sendText(" ");
  EXPECT_EQ(session.waitForExit(), 0);
  expectTerminalRestored(session);
}

// On the bottom row a character echoed into the last column scrolls the screen and the row
// number stays; the entry must still end as full, and the prompt come again below it.
TEST_F(QuellorTerminalTest, AnOverfullEntryOnTheBottomRowIsDroppedAndAskedAgain) {
  TmuxSession session({QUELLOR_PATH});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText(MENU));
  for (int row = 2; row < 25; ++row) enter(session, "4");
  ASSERT_TRUE(session.waitForScreen([&](const std::string&) { return session.cursor().second == 25; }))
      << session.capture();
  const std::string overfull(41, '7');  // the menu prompt ends in column 39: 40 + 40 = 80
  session.sendText(overfull);
  ASSERT_TRUE(session.waitForText(MENU + "  " + overfull + "\n" + MENU)) << session.capture();
  EXPECT_EQ(session.captureRow(24), MENU + "  " + overfull);
  EXPECT_EQ(session.captureRow(25), MENU);
  EXPECT_EQ(session.cursor(), std::make_pair(40, 25));
  enter(session, "3");
  ASSERT_TRUE(session.waitForText("Press any key..."));
  session.sendText(" ");
  EXPECT_EQ(session.waitForExit(), 0);
  expectTerminalRestored(session);
}

// The row is the terminal's own: at 100 columns an entry after the 8-column mass prompt
// holds 91 characters.
TEST_F(QuellorTerminalTest, TheFullRowIsTheTerminalsRealWidth) {
  TmuxSession session({QUELLOR_PATH}, {}, 100, 25);
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText(MENU));
  enter(session, "1");
  ASSERT_TRUE(session.waitForText("Mass ="));
  enter(session, std::string(90, '0') + "1");  // 91 characters: still on the row
  ASSERT_TRUE(session.waitForText("\n8.987551e+16 Joules\n" + MENU)) << session.capture();
  enter(session, "1");
  ASSERT_TRUE(session.waitForText("Joules\n" + MENU + "  1\n\nMass ="));
  session.sendText(std::string(92, '5'));  // the 92nd lands in column 100
  ASSERT_TRUE(session.waitForText(std::string(92, '5') + "\nMass =")) << session.capture();
  session.sendKey("C-c");
  ASSERT_TRUE(session.waitForText("Press any key..."));
  session.sendText(" ");
  EXPECT_EQ(session.waitForExit(), 1);
}

}  // namespace
}  // namespace brivel
