// The ends of a program on a terminal: nothing is left for the shell, nothing is sent that
// the terminal cannot take, and the first end is the one that counts. The probe is
// tests/frame/ending_probe.cpp.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "support/child_process.h"
#include "support/tmux_fixture.h"

namespace brivel::testing {
namespace {

const std::string kProbe = BRIVEL_ENDING_PROBE;

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

using EndingInTmux = TmuxTest;

// A program that returns from main before it reads a key leaves the terminal's answer to
// its position request unread: the end takes it in, so the shell reads nothing of it.
TEST_F(EndingInTmux, TheStartsPositionAnswerIsNotLeftForTheShell) {
  TmuxSession session({"/bin/bash", "--norc", "--noprofile", "-i"});
  ASSERT_TRUE(session.started());
  session.sendText("PS1='$ '; clear");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("$")) << session.capture();
  // What the terminal holds for the next reader after the program: read without waiting.
  // ($e: the command line itself never shows the closing mark the test waits for.)
  // In the foreground, and as a background job that may change and write the terminal
  // but not read it (SIGTTOU and SIGTTIN ignored).
  // Each run has a mark of its own: the screen may still show the run before it.
  const struct {
    std::string command;
    std::string mark;
  } runs[] = {{shellQuote(kProbe) + " return", "foreground"},
              {"(trap '' TTOU TTIN; " + shellQuote(kProbe) + " return & wait)", "background"}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.command);
    session.sendText("clear; e=" + run.mark + "; " + run.command +
                     "; stty -icanon min 0 time 0; printf 'left=['; cat -v; printf \"]=$e\\n\"; stty sane");
    session.sendKey("Enter");
    ASSERT_TRUE(session.waitForText("]=" + run.mark)) << session.capture();
    EXPECT_NE(session.capture().find("left=[]=" + run.mark), std::string::npos) << session.capture();
  }
}

// The end gives the shell's prompt a row of its own: after a last line without a line end
// a line end is added, after one with a line end nothing (no empty row before the prompt).
TEST_F(EndingInTmux, TheShellsPromptComesOnTheRowAfterTheLastLine) {
  TmuxSession session({"/bin/bash", "--norc", "--noprofile", "-i"});
  ASSERT_TRUE(session.started());
  session.sendText("PS1='$ '; clear");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("$")) << session.capture();
  // ($e: the command line, which may wrap anywhere, never shows the mark waited for.)
  session.sendText("clear; e=after; " + shellQuote(kProbe) + " quit-at-line-start; printf '<%s>\\n' \"$e\"");
  session.sendKey("Enter");
  ASSERT_TRUE(session.waitForText("<after>")) << session.capture();
  EXPECT_NE(session.capture().find("last line\n<after>"), std::string::npos) << session.capture();
}

// std::quick_exit puts the terminal back as exit does.
TEST_F(EndingInTmux, QuickExitRestoresTheTerminal) {
  TmuxSession session({kProbe, "quick-exit"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForText("n?")) << session.capture();
  session.sendText("5");
  session.sendKey("Enter");
  EXPECT_EQ(session.waitForExit(), 3);
  EXPECT_EQ(session.ttySettingsAfter(), session.ttySettingsBefore());
}

// A finish called again on the way out (a static destructor) ends at once with the first
// finish's code: one pause, one key.
TEST(EndingOnATerminal, ASecondFinishEndsAtOnceWithTheFirstCode) {
  ChildOptions options;
  options.onTerminal = true;
  ChildProcess probe({kProbe, "finish-twice"}, options);
  ASSERT_TRUE(probe.readUntilContains("Press any key...")) << probe.seen();
  ASSERT_TRUE(probe.send(" "));
  probe.readToEnd();
  EXPECT_EQ(probe.wait(ChildProcess::kDefaultWait), 4);
  EXPECT_EQ(occurrences(probe.seen(), "Press any key..."), 1u) << probe.seen();
}

// The state letter of a process in /proc/<pid>/stat ('S': asleep, as in a write that waits).
char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

// A terminal nobody reads takes no more output: the program waits in a write. SIGTERM still
// ends it at once, by the signal, as it ends a program without the library; the restore's
// own writes give up on the stalled terminal.
TEST(EndingOnATerminal, SigtermEndsAProgramWhoseTerminalIsStalled) {
  ChildOptions options;
  options.onTerminal = true;
  ChildProcess probe({kProbe, "flood"}, options);
  ASSERT_TRUE(probe.started());
  // Nothing is read: the terminal's buffer fills and the program sleeps in its write.
  auto deadline = std::chrono::steady_clock::now() + ChildProcess::kDefaultWait;
  int asleepInARow = 0;
  while (asleepInARow < 20 && std::chrono::steady_clock::now() < deadline) {
    asleepInARow = processState(probe.pid()) == 'S' ? asleepInARow + 1 : 0;
    pollfd none{-1, 0, 0};
    poll(&none, 0, 5);
  }
  ASSERT_EQ(asleepInARow, 20) << "the program never waited on its terminal";
  probe.kill(SIGTERM);
  std::optional<int> status = probe.wait(std::chrono::milliseconds(3000));
  ASSERT_TRUE(status.has_value()) << "SIGTERM did not end the program within 3 s";
  EXPECT_EQ(probe.endingSignal(), SIGTERM);
}

// A terminal that takes no escape sequences gets none, at the finish either, and the
// program finds no mouse there.
TEST(EndingOnATerminal, ADumbTerminalGetsNoEscapeSequenceAtTheFinish) {
  for (const char* term : {"TERM=dumb", "TERM=", "TERM=no-such-terminal"}) {
    ChildOptions options;
    options.onTerminal = true;
    ChildProcess probe({"env", term, kProbe, "finish"}, options);
    ASSERT_TRUE(probe.readUntilContains("Press any key...")) << term << probe.seen();
    ASSERT_TRUE(probe.send(" "));
    probe.readToEnd();
    EXPECT_EQ(probe.wait(ChildProcess::kDefaultWait), 0) << term;
    EXPECT_EQ(probe.seen().find('\x1b'), std::string::npos) << term << ": " << probe.seen();
  }
}

}  // namespace
}  // namespace brivel::testing
