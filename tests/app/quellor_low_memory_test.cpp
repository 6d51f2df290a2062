// quellor with too little memory to start: at every limit of its address space from the
// lowest at which the system can load it up to the first one that is enough, it either
// runs or ends cleanly with one line and status 71, never by an abort; on a terminal the
// terminal is back in its ordinary mode afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "support/low_memory_scan.h"

namespace {

using brivel::testing::LimitedRun;

const std::string kMenu = "1.Convert/2.Credits and Notes/3. Quit  ";

// Whether the terminal whose master side is given echoes and edits lines again.
bool terminalInOrdinaryMode(int master) {
  int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios settings{};
  bool ordinary = terminal >= 0 && tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ICANON) != 0 &&
                  (settings.c_lflag & ECHO) != 0;
  if (terminal >= 0) close(terminal);
  return ordinary;
}

// quellor on a new terminal: status 0 once it shows its menu; else its end, with a note
// in the output when the terminal was left in raw mode.
LimitedRun runOnTerminal(std::size_t limitKb) {
  brivel::testing::ChildOptions options;
  options.onTerminal = true;
  brivel::testing::ChildProcess child = brivel::testing::startWithMemoryLimit({QUELLOR_PATH}, limitKb, options);
  LimitedRun run;
  bool started = child.readUntil([](const std::string& seen) { return seen.find(kMenu) != std::string::npos; });
  run.output = child.seen();
  if (started) {
    run.status = 0;
    return run;  // killed with the ChildProcess
  }
  std::optional<int> status = child.wait(brivel::testing::ChildProcess::kDefaultWait);
  run.status = status.value_or(-1);
  if (!terminalInOrdinaryMode(child.input())) run.output += "(the terminal was left in raw mode)";
  return run;
}

TEST(QuellorLowMemoryTest, TooLittleMemoryToStartEndsWithOneLineAndStatus71) {
#if BRIVEL_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime needs far more address space than any such limit";
#endif
  int endedOutOfMemory = brivel::testing::scanMemoryLimits(brivel::testing::onPipes({QUELLOR_PATH}, "1\n1\n3\n\n"),
                                                           {"quellor: out of memory while starting\n"});
  EXPECT_GT(endedOutOfMemory, 0) << "no limit between the loader's and enough ended out of memory";
}

TEST(QuellorLowMemoryTest, OnATerminalTheLineEndsItsRowAndTheTerminalIsInItsOrdinaryMode) {
#if BRIVEL_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime needs far more address space than any such limit";
#endif
  int endedOutOfMemory = brivel::testing::scanMemoryLimits(runOnTerminal, {"quellor: out of memory while starting\r\n"});
  EXPECT_GT(endedOutOfMemory, 0) << "no limit between the loader's and enough ended out of memory";
}

}  // namespace
