/*
 * Gives the process a terminal device when stdin and stdout are both terminals and raw mode works,
 * otherwise a stream device.
 */
#include "frame/system_devices.h"

#include <unistd.h>

#include "frame/stream_device.h"
#include "frame/terminal_device.h"

namespace brivel {

std::unique_ptr<ConsoleDevice> createSystemConsoleDevice() {
  if (isatty(0) && isatty(1)) {
    auto terminal = std::make_unique<TerminalDevice>(0, 1);
    if (terminal->ready()) return terminal;
  }
  return std::make_unique<StreamDevice>(0, 1);
}

}  // namespace brivel
