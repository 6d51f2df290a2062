// The fixture of the tests that run a program in tmux: each test is skipped where no tmux
// can be run. Base is ::testing::Test, or ::testing::TestWithParam<...> for a
// parameterised suite.
#pragma once

#include <gtest/gtest.h>

#include "support/tmux_session.h"

namespace brivel::testing {

template <typename Base = ::testing::Test>
class TmuxTestOf : public Base {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
};

using TmuxTest = TmuxTestOf<>;

}  // namespace brivel::testing
