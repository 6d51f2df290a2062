// Arbitrary key streams typed into the calculator on the scripted console: it must neither
// crash, nor loop without reading keys, nor end other than through its two exits.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "quellor.h"
#include <brivel/frame/platform/console_platform.h>
#include "frame/platform/scripted/scripted_device.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::int64_t AFTER_THE_START_MS = 1;  // the start drops keys typed ahead

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brivel;
  auto owned = std::make_unique<ScriptedDevice>();
  ScriptedDevice& device = *owned;
  installConsoleDevice(std::move(owned));
  const std::string keys(reinterpret_cast<const char*>(data), size);
  device.pressKeys(keys, AFTER_THE_START_MS);
  try {
    runQuellor();
  } catch (const ProgramExit& exit) {
    // Quit ends with 0 and Ctrl-C with 1; nothing else ends the program.
    fuzzing::check(exit.code == 0 || exit.code == 1, "exit code other than 0 or 1", keys);
  } catch (const ScriptExhausted& end) {
    // Running out of keys is the normal end of a script; polling without waiting is not.
    fuzzing::check(end.reason.find("busy loop") == std::string::npos, end.reason.c_str(), keys);
  }
  fuzzing::check(device.column() >= 1 && device.column() <= 80 && device.row() >= 1 &&
                     device.row() <= 25,
                 "cursor outside the screen", keys);
  std::cout.flush();
  installConsoleDevice(std::make_unique<ScriptedDevice>());
  return 0;
}
