// The test fixtures that run library code on a fresh scripted console device.
//
// ScriptedConsoleFixture<Device> installs a new Device before each test and a plain
// scripted device after it. ScriptedConsoleTest is it on the plain ScriptedDevice;
// ProbeConsoleTest runs on a ProbeDevice (probe_device.h) that records the mouse driver
// calls, starts and ends each test with the library's mouse state as at load, and counts
// a wait that polls 200 times without the clock moving as spinning.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "frame/platform/scripted/scripted_device.h"
#include "testing/library_state.h"
#include "support/probe_device.h"

namespace brivel::testing {

// Installs device as the console device, and a plain scripted device in its place.
void installScriptedDevice(std::unique_ptr<ScriptedDevice> device);
void removeScriptedDevice();
// Runs code that may end the program; returns the exit code when it did.
std::optional<int> runUntilExit(const std::function<void()>& code);

template <typename Device>
class ScriptedConsoleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<Device>();
    device_ = device.get();
    installScriptedDevice(std::move(device));
  }
  void TearDown() override {
    removeScriptedDevice();
    device_ = nullptr;
  }

  // Runs code that may end the program; returns the exit code when it did.
  std::optional<int> runUntilExit(const std::function<void()>& code) {
    return testing::runUntilExit(code);
  }

  Device& device() { return *device_; }
  std::int64_t now() { return device_->nowMs(); }

 private:
  Device* device_ = nullptr;
};

using ScriptedConsoleTest = ScriptedConsoleFixture<ScriptedDevice>;

class ProbeConsoleTest : public ScriptedConsoleFixture<ProbeDevice> {
 protected:
  void SetUp() override {
    resetMouseState();
    ScriptedConsoleFixture::SetUp();
    // A wait that polls 200 times without the clock moving is spinning, not waiting.
    device().setSpinLimit(200);
  }
  void TearDown() override {
    ScriptedConsoleFixture::TearDown();
    resetMouseState();
  }
};

}  // namespace brivel::testing
