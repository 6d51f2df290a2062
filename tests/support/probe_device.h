// A scripted console device that also records every mouse driver call (registers in,
// virtual time, whether mouse reporting was on) and each time tracking was switched on.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/platform/console_internals.h"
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

}  // namespace brivel::testing
