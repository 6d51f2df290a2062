#include "frame/platform/system_devices.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "frame/platform/sound.h"
#include "frame/platform/stream/stream_device.h"
#include "frame/platform/terminal/terminal_device.h"

namespace brivel {
namespace {

// A return from main ends the process without exitProcess: the sound device is closed
// on that way out too. (The terminal is restored by its own exit handler.)
void closeSoundAtExit() { soundShutdown(); }

}  // namespace

std::unique_ptr<ConsoleDevice> createSystemConsoleDevice() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(closeSoundAtExit);
  }
  if (isatty(0) && isatty(1)) {
    // What stdio holds goes out before the terminal's modes change.
    std::fflush(stdout);
    std::fflush(stderr);
    auto terminal = std::make_unique<TerminalDevice>(0, 1, terminalKindFromEnvironment(),
                                                     TerminalDevice::ProgramOutput::Watched);
    if (terminal->ready()) return terminal;
  }
  auto stream = std::make_unique<StreamDevice>(0, 1);
  // A standard output closed from the start (noted by the device) is held by /dev/null,
  // so that no file the program opens later takes its place and receives its output.
  if (stream->outputFailed() && fcntl(1, F_GETFD) < 0) {
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0 && null != 1) {
      dup2(null, 1);
      close(null);
    }
  }
  return stream;
}

}  // namespace brivel
