// The program the SDL module tests run: it loads the module the way a program's first tone
// or window does, and says whether one loaded.
#include <cstdio>

#include "frame/platform/sdl/sdl_module.h"

int main() {
  std::printf("%s\n", brivel::sdlModule() != nullptr ? "module loaded" : "no module");
  return 0;
}
