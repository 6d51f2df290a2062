// A stand-in for a module a user plants through BRIVEL_SDL_MODULE: loading it runs its
// constructor, which says so on standard error. It has no entry point, so a program that
// loads it goes on to the next place, as with any module that is not brivel's.
#include <unistd.h>

namespace {

__attribute__((constructor)) void sayLoaded() {
  const char line[] = "planted module constructor ran\n";
  ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
  (void)written;
}

}  // namespace
