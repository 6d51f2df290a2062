// Choosing and making the console device of a real process: the terminal device or the
// stream device, after the closed standard descriptors are opened on /dev/null.
#include "frame/platform/system_devices.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "frame/platform/out_of_memory.h"
#include "frame/platform/sound.h"
#include "frame/platform/stream/stream_device.h"
#include "frame/platform/terminal/terminal_device.h"

namespace brivel {
namespace {

// A return from main ends the process without exitProcess: the sound device is closed
// on that way out too. (The terminal is restored by its own exit handler.)
void closeSoundAtExit() { soundShutdown(); }

}  // namespace

namespace {

// Descriptors 0, 1 and 2 that are closed (a program started with <&- or >&-) are opened on
// /dev/null before the library opens any of its own, as daemons and shells do: else the
// next descriptor opened takes the place, and a pipe of the library's would be read as
// the keyboard or receive the program's output. Returns whether 1 was closed.
bool openClosedStandardDescriptors() {
  bool outputClosed = fcntl(STDOUT_FILENO, F_GETFD) < 0;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0) continue;
    int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  return outputClosed;
}

}  // namespace

std::unique_ptr<ConsoleDevice> createSystemConsoleDevice() {
  const bool outputClosed = openClosedStandardDescriptors();
  // Made on the program's first console call, whichever that is; without the memory for
  // the device the program cannot go on.
  OutOfMemoryEnd outOfMemory("starting");
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(closeSoundAtExit);
  }
  if (isatty(0) && !outputClosed) {
    // What stdio holds goes out before the terminal's modes change.
    std::fflush(stdout);
    std::fflush(stderr);
    // Keys typed on a terminal are read raw and decoded whatever the output is; output to
    // a pipe or a file (prog | tee log, prog > out) is plain text, as on a terminal that
    // takes no escape sequences, so that it still shows right when it reaches a screen.
    TerminalKind kind = isatty(1) ? terminalKindFromEnvironment() : TerminalKind::Dumb;
    auto terminal = std::make_unique<TerminalDevice>(0, 1, kind, TerminalDevice::ProgramOutput::Watched);
    if (terminal->ready()) return terminal;
  }
  auto stream = std::make_unique<StreamDevice>(0, 1);
  // A standard output closed from the start is a failed output (posix_io.h), though
  // /dev/null holds its place now.
  if (outputClosed) stream->noteOutputFailure(EBADF);
  return stream;
}

}  // namespace brivel
