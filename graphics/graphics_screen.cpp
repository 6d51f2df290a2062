// The one graphics screen of the process: its pages, the EGA palette, the drawing state's
// reset, and showing the visual page in the window.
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

std::uint32_t egaColour(int code) {
  // Bits 0-2 add two thirds of blue, green, red; bits 3-5 one third.
  auto level = [code](int high, int low) -> std::uint32_t {
    return ((code >> high) & 1) * 0xAA + ((code >> low) & 1) * 0x55;
  };
  return level(2, 5) << 16 | level(1, 4) << 8 | level(0, 3);
}

void GraphicsScreen::resetDrawing() {
  drawing = DrawingState{};
  for (int code = 0; code < 64; ++code) drawing.colourRegisters[code] = egaColour(code);
}

std::uint32_t GraphicsScreen::colourOf(int index) const {
  return drawing.colourRegisters[drawing.palette[index & 0x0F] & 0x3F];
}

void GraphicsScreen::start() {
  resetDrawing();
  for (Framebuffer& page : pages_) page.fillAll(0);
  activePage_ = visualPage_ = 0;
  console_.reset();
  windowShown_ = openGraphicsWindow(SCREEN_WIDTH, SCREEN_HEIGHT);
  console_.attachWindow(windowShown_ ? graphicsWindowDescriptor() : -1);
  open_ = true;
  setConsoleOverlay(&console_);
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

void GraphicsScreen::setVisualPage(int page) {
  if (page == visualPage_) return;
  visualPage_ = page;
  repaint();
}

void GraphicsScreen::repaint() {
  pages_[visualPage_].markAllDirty();
  show();
}

void GraphicsScreen::showSoon() {
  constexpr std::chrono::milliseconds kFrame{10};
  if (windowShown_ && std::chrono::steady_clock::now() - lastShown_ < kFrame) return;
  show();
}

void GraphicsScreen::show() {
  Framebuffer& shown = pages_[visualPage_];
  Rectangle area = shown.takeDirty();
  if (area.empty() || !windowShown_) return;
  std::uint32_t colours[16];
  for (int index = 0; index < 16; ++index) colours[index] = colourOf(index);
  presentGraphicsWindow(shown.data(), shown.pitch(), colours, area.x, area.y, area.width, area.height);
  lastShown_ = std::chrono::steady_clock::now();
}

}  // namespace brivel
