/*
 * Installs a new scripted device before each test and another after it, and turns a thrown
 * ProgramExit into a returned exit code.
 */
#include "testing/scripted_console_fixture.h"

#include <iostream>
#include <memory>

namespace brivel::testing {

void ScriptedConsoleTest::SetUp() {
  auto device = std::make_unique<ScriptedDevice>();
  // Taken before the move, which leaves device null.
  device_ = device.get();
  installConsoleDevice(std::move(device));
}

void ScriptedConsoleTest::TearDown() {
  std::cout.flush();
  installConsoleDevice(std::make_unique<ScriptedDevice>());
  device_ = nullptr;
}

std::optional<int> ScriptedConsoleTest::runUntilExit(const std::function<void()>& code) {
  try {
    code();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

}  // namespace brivel::testing
