// A test fixture around a scripted console device that also records every mouse driver
// call (registers in, virtual time, whether mouse reporting was on), and that starts each
// test with the library's mouse state as at load.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include <brivel/devices/key_wait.h>
#include "devices/key_wait_internals.h"
#include <brivel/devices/mouse.h>
#include "frame/platform/console_device.h"
#include "frame/platform/console_internals.h"
#include <brivel/frame/program_frame.h>
#include "frame/platform/scripted/scripted_device.h"

namespace brivel::testing {

struct MouseCallRecord {
  MouseRegisters in;
  std::int64_t atMs;
  bool reporting;
};

class ProbeDevice : public ScriptedDevice {
 public:
  void mouseInterrupt(MouseRegisters& registers) override {
    calls.push_back({registers, nowMs(), mouseTracking()});
    ScriptedDevice::mouseInterrupt(registers);
  }
  // Virtual times of the status reads (function 3).
  std::vector<std::int64_t> statusTimes() const {
    std::vector<std::int64_t> times;
    for (const MouseCallRecord& call : calls)
      if (call.in.ax == 3) times.push_back(call.atMs);
    return times;
  }
  void setMouseTracking(bool on) override {
    if (on) ++trackingSwitchedOn;
    ScriptedDevice::setMouseTracking(on);
  }
  int callsOf(int function) const {
    int count = 0;
    for (const MouseCallRecord& call : calls) count += call.in.ax == function ? 1 : 0;
    return count;
  }

  std::vector<MouseCallRecord> calls;
  int trackingSwitchedOn = 0;
};

inline void resetMouseState() {
  mousePresent = 0;
  mouseCursorHidden = 0;
  mouseAtStart = 0;
  mouseEventState = 0;
  lastMouseX = 0;
  lastMouseY = 0;
  mousePollingKeepsReporting = false;
  consoleSetEndOfInputExitCode(0);
}

class ProbeConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetMouseState();
    auto device = std::make_unique<ProbeDevice>();
    device_ = device.get();
    // A wait that polls 200 times without the clock moving is spinning, not waiting.
    device_->setSpinLimit(200);
    installConsoleDevice(std::move(device));
  }
  void TearDown() override {
    std::cout.flush();
    installConsoleDevice(std::make_unique<ScriptedDevice>());
    device_ = nullptr;
    resetMouseState();
  }

  // Runs code that may end the program; returns the exit code when it did.
  std::optional<int> runUntilExit(const std::function<void()>& code) {
    try {
      code();
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    return std::nullopt;
  }

  ProbeDevice& device() { return *device_; }
  std::int64_t now() { return device_->nowMs(); }

 private:
  ProbeDevice* device_ = nullptr;
};

}  // namespace brivel::testing
