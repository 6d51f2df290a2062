// The new handler that ends a program out of memory at the start or while graphics are set
// up: it writes its message, restores the terminal and exits, allocating nothing.
#include "frame/platform/out_of_memory.h"

#include <errno.h>  // program_invocation_short_name (glibc)
#include <unistd.h>

#include <cstring>

#include "frame/platform/terminal/terminal_restore.h"

namespace brivel {
namespace {

const char* step = nullptr;

void writeText(const char* text) {
  std::size_t size = std::strlen(text);
  while (size > 0) {
    ssize_t written = write(STDERR_FILENO, text, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Runs inside operator new, so it allocates nothing: write(2), the terminal's restore
// (which only writes and sets termios) and _exit.
[[noreturn]] void endOutOfMemory() {
  terminalRestore();
  const char* name = program_invocation_short_name;
  writeText(name != nullptr && *name != '\0' ? name : "brivel");
  writeText(": out of memory while ");
  writeText(step != nullptr ? step : "starting");
  // The terminal is restored, so a line feed returns to the first column again.
  writeText("\n");
  _exit(OUT_OF_MEMORY_EXIT_STATUS);
}

}  // namespace

OutOfMemoryEnd::OutOfMemoryEnd(const char* what) : previous_(std::set_new_handler(endOutOfMemory)), previousStep_(step) {
  step = what;
}

OutOfMemoryEnd::~OutOfMemoryEnd() {
  step = previousStep_;
  std::set_new_handler(previous_);
}

}  // namespace brivel
