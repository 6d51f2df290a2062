/*
 * Runs small shell commands in a tmux session and checks that typed input reaches them and that
 * their screen, exit status and terminal settings can be read back.
 */
#include "support/tmux_fixture.h"

#include <gtest/gtest.h>

#include <csignal>

namespace brivel::testing {
namespace {

using TmuxSessionTest = TmuxTest;

TEST_F(TmuxSessionTest, TypesIntoAProgramAndReadsItsScreenAndStatus) {
  TmuxSession session({"/bin/sh", "-c", "read a; read b; echo \"got:$a:$b\"; exit 3"});
  ASSERT_TRUE(session.started());
  session.sendText("hello world");
  session.sendKey("Enter");
  // The escape \x79 is the letter y, and \r is the byte the Enter key sends.
  session.sendBytes("x\x79z\r");
  EXPECT_TRUE(session.waitForText("got:hello world:xyz"));
  EXPECT_EQ(session.waitForExit(), 3);
  EXPECT_FALSE(session.ttySettingsBefore().empty());
  EXPECT_EQ(session.ttySettingsBefore(), session.ttySettingsAfter());
  // The pane stays after the program ended, with its last screen.
  EXPECT_NE(session.capture().find("got:hello world:xyz"), std::string::npos);
}

TEST_F(TmuxSessionTest, PaneIs80By25AndSettingsChangesAreSeen) {
  TmuxSession session({"/bin/sh", "-c", "stty size; stty -echo; read a"});
  ASSERT_TRUE(session.started());
  EXPECT_TRUE(session.waitForText("25 80"));
  // One line of output leaves the cursor at column 1 of row 2, counted from 1.
  EXPECT_EQ(session.cursor(), std::make_pair(1, 2));
  session.sendKey("Enter");
  ASSERT_EQ(session.waitForExit(), 0);
  // The shell never turns echo back on, so the two settings differ.
  EXPECT_NE(session.ttySettingsBefore(), session.ttySettingsAfter());
}

TEST_F(TmuxSessionTest, SignalledProgramReportsTheSignal) {
  TmuxSession session({"/bin/sleep", "60"});
  ASSERT_TRUE(session.started());
  EXPECT_GT(session.programPid(), 0);
  EXPECT_TRUE(session.signalProgram(SIGTERM));
  // A program ended by a signal reports 128 plus its number, as shells do: 143 for SIGTERM.
  EXPECT_EQ(session.waitForExit(), 128 + SIGTERM);
}

}  // namespace
}  // namespace brivel::testing
