#include "frame/platform/stdio_routing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "frame/platform/console_device.h"

namespace brivel {
namespace {

ssize_t writeCookie(void*, const char* data, size_t size) {
  consoleWrite(data, size);
  return static_cast<ssize_t>(size);
}

// Unbuffered, so that printf and std::cout reach the device in the order they were
// called, and each write is on the screen before the program waits for a key.
FILE* openConsoleStream() {
  cookie_io_functions_t functions{};
  functions.write = writeCookie;
  FILE* stream = fopencookie(nullptr, "w", functions);
  if (stream) setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}

}  // namespace

bool standardErrorIsStandardOutputTerminal() {
  struct stat output{};
  struct stat error{};
  if (!isatty(2) || fstat(1, &output) != 0 || fstat(2, &error) != 0) return false;
  return output.st_rdev == error.st_rdev && output.st_ino == error.st_ino;
}

void routeStdioThroughConsole(bool withError) {
  static bool routed = false;
  if (routed) return;
  routed = true;
  std::fflush(stdout);
  std::fflush(stderr);
  // The original streams stay open (a program may have kept their pointers); they have
  // nothing buffered any more.
  if (FILE* output = openConsoleStream()) stdout = output;
  if (!withError) return;
  if (FILE* error = openConsoleStream()) stderr = error;
  // std::cerr writes to the stderr it found at start, not to the variable: it gets the
  // device's own buffer, as std::cout has.
  std::cerr.rdbuf(consoleStreamBuffer());
  std::clog.rdbuf(consoleStreamBuffer());
}

}  // namespace brivel
