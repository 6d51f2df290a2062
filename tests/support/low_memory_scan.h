// A program run under growing limits of its address space (as `ulimit -v`), for the tests
// of what a program does when it runs out of memory: from the first limit at which it gets
// past the system's loading (below it the kernel cannot start it, then the dynamic loader
// cannot map its libraries, status 127) up to the first at which it runs (status 0).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace brivel::testing {

struct LimitedRun {
  int status = -1;  // 0 once the program ran as with enough memory
  std::string output;
};

// The program on pipes, its input written whole and closed, stdout and stderr together.
inline std::function<LimitedRun(std::size_t)> onPipes(const std::vector<std::string>& argv, const std::string& input) {
  return [argv, input](std::size_t limitKb) {
    LimitedRun run;
    run.output = runWithMemoryLimit(argv, input, limitKb, &run.status);
    return run;
  };
}

// What each run below enough memory must give: status 71 and exactly one of these
// outputs (the step that ran out). Returns how many runs ended that way, or -1 when even
// the highest limit was not enough (a failure is recorded for every other result).
inline int scanMemoryLimits(const std::function<LimitedRun(std::size_t)>& runAt,
                            const std::vector<std::string>& outOfMemoryOutputs) {
  constexpr std::size_t kStepKb = 16;
  constexpr std::size_t kHighestKb = 256 * 1024;
  int endedOutOfMemory = 0;
  bool loaderFailed = false;
  for (std::size_t limitKb = 1024; limitKb <= kHighestKb; limitKb += kStepKb) {
    LimitedRun run = runAt(limitKb);
    loaderFailed = loaderFailed || run.status == 127;
    if (!loaderFailed || run.status == 127) continue;
    if (run.status == 0) return endedOutOfMemory;
    bool expected =
        std::find(outOfMemoryOutputs.begin(), outOfMemoryOutputs.end(), run.output) != outOfMemoryOutputs.end();
    EXPECT_EQ(run.status, 71) << "ulimit -v " << limitKb << ": " << run.output;
    EXPECT_TRUE(expected) << "ulimit -v " << limitKb << ": " << run.output;
    if (run.status != 71 || !expected) return endedOutOfMemory;
    ++endedOutOfMemory;
  }
  ADD_FAILURE() << "the program did not run with " << kHighestKb << " KiB";
  return -1;
}

}  // namespace brivel::testing
