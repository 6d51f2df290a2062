#include "frame/platform/system_devices.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "frame/platform/out_of_memory.h"
#include "frame/platform/sound.h"
#include "frame/platform/stdio_routing.h"
#include "frame/platform/stream/stream_device.h"
#include "frame/platform/terminal/terminal_device.h"

namespace brivel {
namespace {

// A return from main ends the process without exitProcess: the sound device is closed
// on that way out too. (The terminal is restored by its own exit handler.)
void closeSoundAtExit() { soundShutdown(); }

}  // namespace

std::unique_ptr<ConsoleDevice> createSystemConsoleDevice() {
  // Made on the program's first console call, whichever that is; without the memory for
  // the device the program cannot go on.
  OutOfMemoryEnd outOfMemory("starting");
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(closeSoundAtExit);
  }
  if (isatty(0) && isatty(1)) {
    // What stdio holds goes out before raw mode turns output processing off.
    std::fflush(stdout);
    std::fflush(stderr);
    auto terminal = std::make_unique<TerminalDevice>(0, 1, terminalKindFromEnvironment());
    if (terminal->ready()) {
      // printf and std::cerr then move the model's cursor as std::cout does.
      routeStdioThroughConsole(standardErrorIsStandardOutputTerminal());
      return terminal;
    }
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
  // printf and the rest of stdout go out in order with std::cout, their text read as its
  // is; stderr stays as it is (stdio_routing.h).
  routeStdioThroughConsole(false);
  return stream;
}

}  // namespace brivel
