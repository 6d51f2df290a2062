// Which signal actions the restore's handlers take over, in this process: the handlers
// are installed once per process, so one test sets the scene and checks every kind.
#include "frame/platform/terminal/terminal_restore.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

namespace brivel {
namespace {

void programHandler(int) {}

struct sigaction actionOf(int signalNumber) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigaction(signalNumber, nullptr, &action);
  return action;
}

void setHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

TEST(TerminalRestoreSignals, TakesDefaultActionsOverAndLeavesTheProgramsAndTheIgnoredOnesAlone) {
  struct Case {
    const char* name;
    int signalNumber;
    void (*before)(int);
    bool takenOver;
  };
  const Case cases[] = {
      // Termination signals: taken unless ignored (nohup), a program's handler included.
      {"SIGTERM default", SIGTERM, SIG_DFL, true},
      {"SIGHUP ignored", SIGHUP, SIG_IGN, false},
      {"SIGINT handled", SIGINT, programHandler, true},
      // The other ending signals: taken only from the default action.
      {"SIGUSR1 handled", SIGUSR1, programHandler, false},
      {"SIGUSR2 default", SIGUSR2, SIG_DFL, true},
      {"SIGPIPE ignored", SIGPIPE, SIG_IGN, false},
      {"SIGALRM default", SIGALRM, SIG_DFL, true},
      {"SIGRTMIN handled", SIGRTMIN, programHandler, false},
      {"SIGRTMIN+1 default", SIGRTMIN + 1, SIG_DFL, true},
      {"SIGRTMAX ignored", SIGRTMAX, SIG_IGN, false},
      // Stop: taken unless ignored; resize: always.
      {"SIGTSTP ignored", SIGTSTP, SIG_IGN, false},
      {"SIGWINCH handled", SIGWINCH, programHandler, true},
  };
  for (const Case& c : cases) setHandler(c.signalNumber, c.before);
  sigset_t maskBefore;
  sigemptyset(&maskBefore);
  sigaddset(&maskBefore, SIGCHLD);
  sigprocmask(SIG_SETMASK, &maskBefore, nullptr);

  terminalInstallSignalHandlers();

  for (const Case& c : cases) {
    const struct sigaction after = actionOf(c.signalNumber);
    if (c.takenOver) {
      EXPECT_NE(after.sa_handler, c.before) << c.name;
      EXPECT_NE(after.sa_handler, SIG_DFL) << c.name;
      EXPECT_NE(after.sa_handler, SIG_IGN) << c.name;
    } else {
      EXPECT_EQ(after.sa_handler, c.before) << c.name;
    }
  }
  // The crash signals get a handler that runs on the alternate stack.
  EXPECT_TRUE(actionOf(SIGSEGV).sa_flags & SA_ONSTACK);
  // The signal mask is the program's again, nothing left blocked or unblocked.
  sigset_t maskAfter;
  sigprocmask(SIG_SETMASK, nullptr, &maskAfter);
  for (int signalNumber = 1; signalNumber <= SIGRTMAX; ++signalNumber)
    EXPECT_EQ(sigismember(&maskAfter, signalNumber), sigismember(&maskBefore, signalNumber)) << signalNumber;
}

}  // namespace
}  // namespace brivel
