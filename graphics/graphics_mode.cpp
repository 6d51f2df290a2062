// Entering and leaving graphics mode: the graphics screen and its window are started and
// stopped, and the flag the rest of the library reads is set.
#include <brivel/graphics/graphics_mode.h>

#include <brivel/frame/platform/console_platform.h>
#include <brivel/graphics/bgi.h>

namespace brivel {

std::int16_t graphicsActive = 0;

void initGraphics() {
  int driver = 0;  // automatic detection
  int mode = 0;
  bgi::initgraph(&driver, &mode, "");
}

void closeGraphics() { bgi::closegraph(); }

std::int16_t inGraphicsMode() { return graphicsActive; }

void enterGraphics() {
  if (graphicsActive != 0) return;
  initGraphics();
  bgi::setbkcolor(0);
  bgi::cleardevice();
  // Set whether or not a window came up: without a display the layer draws into its
  // framebuffer, so the finish box and clearing still have a screen to work on.
  graphicsActive = 1;
}

void leaveGraphics() {
  if (graphicsActive == 0) return;
  closeGraphics();
  consoleClearScreen();
  graphicsActive = 0;
}

}  // namespace brivel
