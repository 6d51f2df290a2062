// The process-wide graphics screen: two pages of framebuffer, the drawing state, the window
// that shows the visual page and the console overlay that puts text on the active one. The
// BGI-style calls (bgi.h) and the mode switch (graphics_mode.h) work on this one screen.
#pragma once

#include <chrono>
#include <cstdint>

#include "graphics/drawing_state.h"
#include "graphics/framebuffer.h"
#include "graphics/graphics_console.h"

namespace brivel {

class GraphicsScreen {
 public:
  static constexpr int PAGES = 2;

  GraphicsScreen();

  // Starts graphics mode: black pages, default drawing state, page 0 active and shown,
  // the console overlay in place and, where a display exists, the window. Starting again
  // while open starts afresh on the same window.
  void start();
  // Removes the overlay and closes the window; nothing when not open.
  void stop();
  bool isOpen() const { return open_; }
  // True while a window shows the screen (false without a display: framebuffer alone).
  bool windowShown() const { return windowShown_; }

  // Sends what changed on the visual page since the last call to the window.
  void show();
  // As show, unless the window was shown something less than a frame (10 ms) ago: then
  // the change waits for the next show, which the next drawing call or the program's next
  // look for keys or the mouse makes. Single pixels go this way, since showing each one
  // costs a round trip to the display.
  void showSoon();
  // The page drawing goes to, and the page the window shows.
  void setActivePage(int page) { activePage_ = page; }
  void setVisualPage(int page);
  int activePage() const { return activePage_; }
  int visualPage() const { return visualPage_; }
  // Shows the whole visual page again in the palette's colours (after a palette change).
  void repaint();
  // The 0xRRGGBB colour the window shows a palette index in.
  std::uint32_t colourOf(int index) const;
  // Every drawing setting at its default, the colour registers at the EGA's colours.
  void resetDrawing();

  // The active page.
  Framebuffer& framebuffer() { return pages_[activePage_]; }
  const Framebuffer& framebuffer() const { return pages_[activePage_]; }
  const Framebuffer& page(int number) const { return pages_[number]; }
  GraphicsConsole& console() { return console_; }

  DrawingState drawing;

 private:
  Framebuffer pages_[PAGES];
  GraphicsConsole console_;
  int activePage_ = 0;
  int visualPage_ = 0;
  bool open_ = false;
  bool windowShown_ = false;
  std::chrono::steady_clock::time_point lastShown_;
};

GraphicsScreen& graphicsScreen();

// The 0xRRGGBB colour of an EGA colour code 0-63.
std::uint32_t egaColour(int code);

}  // namespace brivel
