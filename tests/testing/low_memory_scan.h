// A program run under growing limits of its address space (as `ulimit -v`), for the tests
// of what a program does when it runs out of memory: from the first limit at which it gets
// past the system's loading (below it the kernel cannot start it, then the dynamic loader
// cannot map its libraries, status 127) up to the first at which it ends with status 0.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace brivel::testing {

// What each run below enough memory must give: status 71 and exactly one of these
// outputs (the step that ran out). Returns how many runs ended that way, or -1 when even
// the highest limit was not enough (a failure is recorded for every other result).
inline int scanMemoryLimits(const std::vector<std::string>& argv, const std::string& input,
                            const std::vector<std::string>& outOfMemoryOutputs) {
  constexpr std::size_t kStepKb = 16;
  constexpr std::size_t kHighestKb = 256 * 1024;
  int endedOutOfMemory = 0;
  bool loaderFailed = false;
  for (std::size_t limitKb = 1024; limitKb <= kHighestKb; limitKb += kStepKb) {
    int status = -1;
    std::string output = runWithMemoryLimit(argv, input, limitKb, &status);
    loaderFailed = loaderFailed || status == 127;
    if (!loaderFailed || status == 127) continue;
    if (status == 0) return endedOutOfMemory;
    bool expected = std::find(outOfMemoryOutputs.begin(), outOfMemoryOutputs.end(), output) != outOfMemoryOutputs.end();
    EXPECT_EQ(status, 71) << "ulimit -v " << limitKb << ": " << output;
    EXPECT_TRUE(expected) << "ulimit -v " << limitKb << ": " << output;
    if (status != 71 || !expected) return endedOutOfMemory;
    ++endedOutOfMemory;
  }
  ADD_FAILURE() << argv.front() << " did not end with status 0 with " << kHighestKb << " KiB";
  return -1;
}

}  // namespace brivel::testing
