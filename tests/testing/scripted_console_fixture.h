// A test fixture that runs library code on a fresh scripted console device.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "frame/platform/scripted/scripted_device.h"

namespace brivel::testing {

class ScriptedConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs code that may end the program; returns the exit code when it did.
  std::optional<int> runUntilExit(const std::function<void()>& code);

  ScriptedDevice& device() { return *device_; }

 private:
  ScriptedDevice* device_ = nullptr;
};

}  // namespace brivel::testing
