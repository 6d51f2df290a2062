/*
 * Opens and closes graphics mode on one shared screen and passes changed pixels to the window.
 * start resets colours, pixels and console before installing the console as overlay.
 */
#include "graphics/graphics_screen.h"

#include "frame/platform/console_device.h"
#include "frame/platform/graphics_window.h"

namespace brivel {

GraphicsScreen::GraphicsScreen() : console_(*this) {}

GraphicsScreen& graphicsScreen() {
  // Never destroyed: a program that ends without leaving graphics mode still has the
  // overlay installed while the exit handlers run.
  static GraphicsScreen& screen = *new GraphicsScreen;
  return screen;
}

void GraphicsScreen::start() {
  lineColour = 15;
  fillPattern = 1;
  fillColour = 15;
  backgroundColour = 0;
  framebuffer_.fillAll(0);
  console_.reset();
  windowShown_ = openGraphicsWindow(SCREEN_WIDTH, SCREEN_HEIGHT);
  console_.attachWindow(windowShown_ ? graphicsWindowDescriptor() : -1);
  open_ = true;
  setConsoleOverlay(&console_);
  // Must come after windowShown_ is set: an earlier show would use up the black fill's dirty area
  // without presenting it.
  show();
}

void GraphicsScreen::stop() {
  if (!open_) return;
  // An overlay that has since replaced this console stays in place.
  if (consoleOverlay() == &console_) setConsoleOverlay(nullptr);
  console_.detachWindow();
  closeGraphicsWindow();
  open_ = false;
  windowShown_ = false;
}

void GraphicsScreen::show() {
  // Taken even without a window, so those changes are dropped, not saved up.
  Rectangle area = framebuffer_.takeDirty();
  if (area.empty() || !windowShown_) return;
  presentGraphicsWindow(framebuffer_.data(), framebuffer_.pitch(), VGA_PALETTE, area.x, area.y, area.width,
                        area.height);
}

}  // namespace brivel
