#include "support/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace brivel::testing {
namespace {

// Programs run to their end: what they print and how they end.
TEST(ChildProcessTest, ReportsTheOutputAndTheEndOfAProgram) {
  struct Case {
    const char* script;
    const char* input;
    const char* output;
    int status;
    int signal;
  };
  const std::vector<Case> cases = {
      {"echo hi; exit 3", "", "hi\n", 3, 0},
      {"cat", "typed\nkeys", "typed\nkeys", 0, 0},
      {"echo out; echo err >&2", "", "out\n", 0, 0},  // standard error goes to /dev/null
      {"kill -TERM $$", "", "", 128 + SIGTERM, SIGTERM},
      {"kill -PIPE $$; echo survived", "", "", 128 + SIGPIPE, SIGPIPE},
  };
  // This process ignores SIGPIPE; the child gets the default action back.
  signal(SIGPIPE, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ChildProcess child({"/bin/sh", "-c", c.script});
    ASSERT_TRUE(child.started());
    EXPECT_TRUE(child.send(c.input));
    child.closeInput();
    EXPECT_TRUE(child.readToEnd());
    EXPECT_EQ(child.seen(), c.output);
    EXPECT_EQ(child.wait(), c.status);
    EXPECT_EQ(child.endingSignal(), c.signal);
  }
  signal(SIGPIPE, SIG_DFL);
}

TEST(ChildProcessTest, AWaitWithADeadlineLeavesTheChildRunningAndTheEndKillsIt) {
  pid_t pid = -1;
  {
    ChildProcess child({"sleep", "60"});
    ASSERT_TRUE(child.started());
    pid = child.pid();
    EXPECT_FALSE(child.wait(std::chrono::milliseconds(50)).has_value());
    EXPECT_EQ(::kill(pid, 0), 0);  // still there
  }
  // Killed and reaped: the process id names no process of ours any more.
  EXPECT_NE(::kill(pid, 0), 0);
}

// A descriptor of ours reaches a program only when it is named as inherited.
TEST(ChildProcessTest, AProgramKeepsOnlyTheDescriptorsItIsGiven) {
  for (bool inherited : {true, false}) {
    SCOPED_TRACE(inherited ? "inherited" : "not inherited");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ChildOptions options;
    if (inherited) options.inherited = {ends[1]};
    const std::string script = "echo through >&" + std::to_string(ends[1]);
    ChildProcess child({"/bin/sh", "-c", script}, options);
    close(ends[1]);
    ASSERT_TRUE(child.started());
    child.wait();
    char buffer[64] = {};
    ssize_t got = read(ends[0], buffer, sizeof buffer - 1);
    close(ends[0]);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0),
              inherited ? "through\n" : "");
  }
}

TEST(ChildProcessTest, AFunctionRunsInAForkWithBothOutputStreamsOnOnePipe) {
  ChildOptions options;
  options.errors = ChildStream::sameAsOutput();
  ChildProcess child(
      [] {
        std::fputs("to stdout\n", stdout);
        std::fflush(stdout);
        std::fputs("to stderr\n", stderr);
        return 7;
      },
      options);
  ASSERT_TRUE(child.started());
  EXPECT_TRUE(child.readToEnd());
  EXPECT_EQ(child.seen(), "to stdout\nto stderr\n");
  EXPECT_EQ(child.wait(), 7);
}

// On a pseudo-terminal the child's streams are the terminal, and a position request in its
// output is answered as a terminal emulator answers it.
TEST(ChildProcessTest, OnATerminalPositionRequestsAreAnswered) {
  ChildOptions options;
  options.onTerminal = true;
  ChildProcess child({"/bin/sh", "-c", "stty raw -echo; printf 'ask\\033[6n'; head -c 6 | od -An -c; tty"},
                     options);
  ASSERT_TRUE(child.started());
  EXPECT_TRUE(child.readUntilContains("/dev/pts/")) << child.seen();
  EXPECT_NE(child.seen().find("033   [   1   ;   1   R"), std::string::npos) << child.seen();
  EXPECT_EQ(child.wait(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace brivel::testing
