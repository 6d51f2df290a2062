// quellor with too little memory to start: at every limit of its address space from the
// lowest at which the system can load it up to the first one that is enough, it either
// runs its session or ends cleanly with one line and status 71, never by an abort.
#include <gtest/gtest.h>

#include "testing/low_memory_scan.h"

namespace {

TEST(QuellorLowMemoryTest, TooLittleMemoryToStartEndsWithOneLineAndStatus71) {
#if BRIVEL_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime needs far more address space than any such limit";
#endif
  int endedOutOfMemory =
      brivel::testing::scanMemoryLimits({QUELLOR_PATH}, "1\n1\n3\n\n", {"quellor: out of memory while starting\n"});
  EXPECT_GT(endedOutOfMemory, 0) << "no limit between the loader's and enough ended out of memory";
}

}  // namespace
