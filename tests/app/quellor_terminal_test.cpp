// quellor in a real terminal emulator: tmux at 80 x 25, keys sent as a terminal sends them,
// the screen captured. Every wait polls the screen until a deadline.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <string>

#include "support/child_process.h"
#include "support/tmux_fixture.h"

namespace brivel {
namespace {

using testing::TmuxSession;

const std::string MENU = "1.Convert/2.Credits and Notes/3. Quit";

// Types a line and presses Enter.
void enter(TmuxSession& session, const std::string& text) {
  if (!text.empty()) session.sendText(text);
  session.sendKey("Enter");
}

// From the start: waits for the menu, chooses Convert and waits for the mass prompt.
bool reachMassPrompt(TmuxSession& session) {
  if (!session.started() || !session.waitForText(MENU)) return false;
  enter(session, "1");
  return session.waitForText("Mass =");
}

// Ctrl-C, then a key for the pause: true when the program ended with status 1.
bool interruptAndEnd(TmuxSession& session) {
  session.sendKey("C-c");
  if (!session.waitForText("Press any key...")) return false;
  session.sendText(" ");
  return session.waitForExit() == 1;
}

// Quit from the menu, then a key for the pause: true when the program ended with status 0.
bool quitFromMenu(TmuxSession& session) {
  enter(session, "3");
  if (!session.waitForText("Press any key...")) return false;
  session.sendText(" ");
  return session.waitForExit() == 0;
}

const std::string TYPICAL_END = "Mass =  124\n1.114456e+19 Joules\n" + MENU;

// After "12x4" was entered: waits for the marker, then Right, Right, '4' and Enter make
// it 124; true when its energy and the menu showed.
bool correctToOneTwentyFour(TmuxSession& session) {
  if (!session.waitForText("[Invalid character]\n\nMass =")) return false;
  session.sendKey("Right");
  session.sendKey("Right");
  enter(session, "4");
  return session.waitForText(TYPICAL_END);
}

class QuellorTerminalTest : public testing::TmuxTest {
 protected:
  static void expectTerminalRestored(const TmuxSession& session) {
    EXPECT_FALSE(session.ttySettingsBefore().empty());
    EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
  }
};

TEST_F(QuellorTerminalTest, TheTypicalEventOnTheScreen) {
  TmuxSession session({QUELLOR_PATH});
  ASSERT_TRUE(reachMassPrompt(session)) << session.capture();
  enter(session, "12x4");
  // The prompt comes again only after the marker and the beep.
  ASSERT_TRUE(correctToOneTwentyFour(session)) << session.capture();
  EXPECT_EQ(session.capture(),
            "Quellor for Metric\n" + MENU + "  1\n\nMass =  12x4\n"
            "          └──[Invalid character]\n\nMass =  124\n1.114456e+19 Joules\n" + MENU);
  // The cursor waits just after the menu prompt, in column 40 of row 9.
  EXPECT_EQ(session.cursor(), std::make_pair(40, 9));
  EXPECT_TRUE(interruptAndEnd(session)) << session.capture();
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
  ASSERT_TRUE(reachMassPrompt(session)) << session.capture();
  session.sendText("12");
  session.sendKey("C-c");
  ASSERT_TRUE(session.waitForText("Mass =  12<Ctrl-C>\n\nPress any key..."));
  session.sendKey("Enter");
  EXPECT_EQ(session.waitForExit(), 1);
  expectTerminalRestored(session);
}

TEST_F(QuellorTerminalTest, EscAndEditingKeysBehaveAsOnThePc) {
  TmuxSession session({QUELLOR_PATH});
  ASSERT_TRUE(reachMassPrompt(session)) << session.capture();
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
  EXPECT_TRUE(quitFromMenu(session)) << session.capture();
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
  EXPECT_TRUE(quitFromMenu(session)) << session.capture();
  expectTerminalRestored(session);
}

// The row is the terminal's own: at 100 columns an entry after the 8-column mass prompt
// holds 91 characters.
TEST_F(QuellorTerminalTest, TheFullRowIsTheTerminalsRealWidth) {
  TmuxSession session({QUELLOR_PATH}, {}, 100, 25);
  ASSERT_TRUE(reachMassPrompt(session)) << session.capture();
  enter(session, std::string(90, '0') + "1");  // 91 characters: still on the row
  ASSERT_TRUE(session.waitForText("\n8.987551e+16 Joules\n" + MENU)) << session.capture();
  enter(session, "1");
  ASSERT_TRUE(session.waitForText("Joules\n" + MENU + "  1\n\nMass ="));
  session.sendText(std::string(92, '5'));  // the 92nd lands in column 100
  ASSERT_TRUE(session.waitForText(std::string(92, '5') + "\nMass =")) << session.capture();
  EXPECT_TRUE(interruptAndEnd(session)) << session.capture();
}

}  // namespace
}  // namespace brivel

namespace brivel {
namespace {

using testing::TmuxSession;

// Menu 1, '12x4', Right Right '4': the typical event, waiting for each screen in turn.
void typicalEvent(TmuxSession& session) {
  ASSERT_TRUE(reachMassPrompt(session)) << session.capture();
  enter(session, "12x4");
  ASSERT_TRUE(correctToOneTwentyFour(session)) << session.capture();
}

// Rows from..to of the screen, joined with '\n'.
std::string rows(const TmuxSession& session, int from, int to) {
  std::string text;
  for (int row = from; row <= to; ++row) text += session.captureRow(row) + (row < to ? "\n" : "");
  return text;
}

using QuellorAwkwardTerminalTest = testing::TmuxTestOf<::testing::TestWithParam<const char*>>;

// A link on which the answer to the position request comes 300 ms late (everything the
// terminal sends does), or never: quellor starts on row 20, believes row 1 at first, and
// Backspace, Left, Esc and the marker still act on the entry's own row.
TEST_P(QuellorAwkwardTerminalTest, ErasingAndTheMarkerStayOnTheEntrysRowOverASlowLink) {
  TmuxSession session({SLOW_LINK_PATH, GetParam(), "19", QUELLOR_PATH});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText(MENU));
  EXPECT_EQ(session.captureRow(20), "Quellor for Metric");
  session.sendText("1");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("Mass =")) << session.capture();
  session.sendText("987");
  session.sendKey("BSpace");
  session.sendText("6");
  session.sendKey("Left");
  ASSERT_TRUE(session.waitForScreen([&](const std::string&) { return session.cursor().first == 11; }))
      << session.capture();
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("Mass =  98\n8.8078e+18 Joules\n" + MENU)) << session.capture();
  session.sendText("1");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("Joules\n" + MENU + "  1\n\nMass =")) << session.capture();
  session.sendText("55");
  ASSERT_TRUE(session.waitForText("Mass =  55")) << session.capture();
  session.sendKey("Escape");
  ASSERT_TRUE(session.waitForText("Mass =\n0 Joules\n" + MENU)) << session.capture();
  typicalEvent(session);
  EXPECT_EQ(rows(session, 1, 25), std::string(8, '\n') +
            "Quellor for Metric\n" + MENU + "  1\n\nMass =  98\n8.8078e+18 Joules\n" +
            MENU + "  1\n\nMass =\n0 Joules\n" + MENU + "  1\n\nMass =  12x4\n"
            "          └──[Invalid character]\n\n" + TYPICAL_END);
  EXPECT_TRUE(interruptAndEnd(session)) << session.capture();
}

INSTANTIATE_TEST_SUITE_P(LateOrNever, QuellorAwkwardTerminalTest, ::testing::Values("300", "never"));

using QuellorTerminalChangesTest = testing::TmuxTest;

// Below 80 columns a row still holds 80 columns, shown over the terminal's rows: the
// menu and the mass can be answered, and the marker stands under the 'x'.
TEST_F(QuellorTerminalChangesTest, TheTypicalEventAtFortyAndTwentyColumns) {
  for (int columns : {40, 20}) {
    TmuxSession session({QUELLOR_PATH}, {}, columns, columns == 40 ? 25 : 10);
    ASSERT_TRUE(session.started());
    typicalEvent(session);
    if (columns == 40)
      EXPECT_EQ(rows(session, 1, 11),
                "Quellor for Metric\n1.Convert/2.Credits and Notes/3. Quit  1\n\nMass =  12x4\n"
                "          └──[Invalid character]\n\nMass =  124\n1.114456e+19 Joules\n"
                "1.Convert/2.Credits and Notes/3. Quit\n\n");
    else
      EXPECT_EQ(rows(session, 1, 10),
                "and Notes/3. Quit  1\n\nMass =  12x4\n          └──[Invali\nd character]\n\n"
                "Mass =  124\n1.114456e+19 Joules\n1.Convert/2.Credits\nand Notes/3. Quit");
    EXPECT_TRUE(interruptAndEnd(session)) << session.capture();
  }
}

// 40 digits typed at 80 columns, the terminal shrunk to 40: Backspace three times erases
// the last three, which now stand on the terminal's second row of the entry.
TEST_F(QuellorTerminalChangesTest, ShrinkingBelowTheEntryThenBackspace) {
  TmuxSession session({QUELLOR_PATH});
  ASSERT_TRUE(reachMassPrompt(session)) << session.capture();
  const std::string digits = "1234567890123456789012345678901234567890";
  session.sendText(digits);
  ASSERT_TRUE(session.waitForText("Mass =  " + digits));
  session.tmux({"resize-window", "-t", "main", "-x", "40", "-y", "25"});
  ASSERT_TRUE(session.waitForScreen([&](const std::string&) { return session.captureRow(4) == digits.substr(32); }))
      << session.capture();
  for (int i = 0; i < 3; ++i) session.sendKey("BSpace");
  ASSERT_TRUE(session.waitForScreen([&](const std::string&) { return session.cursor() == std::make_pair(6, 4); }))
      << session.capture();
  EXPECT_EQ(session.captureRow(3), "Mass =  " + digits.substr(0, 32));
  EXPECT_EQ(session.captureRow(4), digits.substr(32, 5));
  session.sendKey("Right");  // the recall goes on from the 38th character: none yet
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText(digits.substr(32, 5) + "\nEnergy out of range")) << session.capture();
  EXPECT_TRUE(interruptAndEnd(session)) << session.capture();
}

// The program's process in a shell's job: the child of the shell that tmux runs.
pid_t childOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  pid_t child = -1;
  children >> child;
  return child;
}

// Stopped mid-entry and brought back with fg: the shell's lines stay, the entry is drawn
// again below them, and the marker and the result follow on from there.
TEST_F(QuellorTerminalChangesTest, SuspendAndContinueMidEntry) {
  TmuxSession session({"/bin/bash", "--norc", "--noprofile", "-i"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("bash"));
  // A plain prompt on a cleared screen, then quellor as a job of the shell. It is run from
  // its own folder, so that the shell's lines that name it ("$ ./quellor", "Stopped", the
  // command fg repeats) fit on one row from whatever path the build is in.
  const std::string path = QUELLOR_PATH;
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string program = "./" + path.substr(path.rfind('/') + 1);
  session.sendText("PS1='$ '; cd -- " + testing::shellQuote(folder) + "; printf '\\033[H\\033[2J'");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForScreen([&](const std::string&) { return session.captureRow(1) == "$"; })) << session.capture();
  session.sendText(program);
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText(MENU)) << session.capture();
  session.sendText("1");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("Mass =")) << session.capture();
  session.sendText("12");
  ASSERT_TRUE(session.waitForText("Mass =  12")) << session.capture();
  pid_t quellor = childOf(session.programPid());
  ASSERT_GT(quellor, 0);
  kill(quellor, SIGTSTP);
  ASSERT_TRUE(session.waitForText("Stopped")) << session.capture();
  ASSERT_TRUE(session.waitForScreen([](const std::string& screen) { return screen.back() == '$' || screen.find("\n$ ") != std::string::npos; }));
  session.sendText("fg");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText(program + "\nMass =  12")) << session.capture();
  enter(session, "x4");
  ASSERT_TRUE(correctToOneTwentyFour(session)) << session.capture();
  EXPECT_EQ(rows(session, 2, 5), "Quellor for Metric\n" + MENU + "  1\n\nMass =  12");
  EXPECT_EQ(session.captureRow(6).rfind("[1]+  Stopped", 0), 0u) << session.capture();
  EXPECT_EQ(session.captureRow(7), "$ fg");
  EXPECT_EQ(rows(session, 8, 14), program +
            "\nMass =  12x4\n          └──[Invalid character]\n\n" + TYPICAL_END);
  session.sendKey("C-c");
  ASSERT_TRUE(session.waitForText("Press any key..."));
  session.sendText(" ");
  ASSERT_TRUE(session.waitForText("$ ", std::chrono::milliseconds(5000)));
}

// A terminal that cannot move the cursor: plain output, keys still raw, and Backspace
// still erases.
TEST_F(QuellorTerminalChangesTest, TheTypicalEventOnADumbTerminal) {
  TmuxSession session({"/usr/bin/env", "TERM=dumb", QUELLOR_PATH});
  ASSERT_TRUE(reachMassPrompt(session)) << session.capture();
  session.sendText("12x49");
  session.sendKey("BSpace");
  session.sendKey("Enter");
  ASSERT_TRUE(correctToOneTwentyFour(session)) << session.capture();
  EXPECT_EQ(rows(session, 1, 9), "Quellor for Metric\n" + MENU + "  1\n\nMass =  12x4\n"
            "          └──[Invalid character]\n\n" + TYPICAL_END);
  EXPECT_TRUE(quitFromMenu(session)) << session.capture();
}

}  // namespace
}  // namespace brivel
