// A terminal device on a test's own pseudo-terminal, started as a terminal would start it:
// the request goes out at once (as if the program's first output were nothing), and the
// test answers the start's position request (column 1, row 1 unless told otherwise),
// and an answer that comes after the device stopped waiting for it (a loaded machine) is
// taken in before the test goes on, so that nothing of the start happens during the test.
// An empty answer plays a terminal that does not answer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "frame/platform/terminal/terminal_device.h"
#include "support/pseudo_terminal.h"

namespace brivel::testing {

// Reads input until the device has taken in the answers to its position requests (or 5 s
// passed); false when some are still outstanding.
inline bool takeInPositionAnswers(TerminalDevice& device) {
  for (int waits = 0; device.outstandingReports() > 0 && waits < 100; ++waits) device.waitForInput(50, -1);
  return device.outstandingReports() == 0;
}

// The device on pty's slave side (opened here unless it is open), or null after a test
// failure saying why.
inline std::unique_ptr<TerminalDevice> startTerminalOnPty(Pty& pty, const std::string& answer = "\x1b[1;1R") {
  if (pty.slave() < 0 && !pty.openSlave()) {
    ADD_FAILURE() << "the pseudo-terminal's slave side did not open";
    return nullptr;
  }
  std::thread terminal([&] {
    pty.readUntil("\x1b[6n");
    if (!answer.empty()) pty.type(answer);
  });
  auto device = std::make_unique<TerminalDevice>(pty.slave(), pty.slave());
  // The request waits for the first output; this start sends it at once.
  device->flush();
  terminal.join();
  if (!device->ready()) {
    ADD_FAILURE() << "the terminal device did not start on the pseudo-terminal";
    return nullptr;
  }
  if (answer.empty()) return device;
  if (!takeInPositionAnswers(*device)) {
    ADD_FAILURE() << "the answer to the position request was not taken in";
    return nullptr;
  }
  return device;
}

}  // namespace brivel::testing
