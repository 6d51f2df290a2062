/*
 * Swaps scripted console devices in and out, and turns a thrown ProgramExit into a returned code.
 */
#include "support/scripted_console_fixture.h"

#include <iostream>

#include "frame/platform/console_device.h"

namespace brivel::testing {

void installScriptedDevice(std::unique_ptr<ScriptedDevice> device) {
  installConsoleDevice(std::move(device));
}

void removeScriptedDevice() {
  // Text still buffered in std::cout goes out before the old device is replaced.
  std::cout.flush();
  installConsoleDevice(std::make_unique<ScriptedDevice>());
}

std::optional<int> runUntilExit(const std::function<void()>& code) {
  try {
    code();
  } catch (const ProgramExit& exit) {
    // Other exceptions pass through to the caller.
    return exit.code;
  }
  return std::nullopt;
}

}  // namespace brivel::testing
