// The process-wide graphics screen: the framebuffer, the drawing colours, the window that
// shows it and the console overlay that puts text on it. The BGI-style calls (bgi.h) and
// the mode switch (graphics_mode.h) work on this one screen.
#pragma once

#include "graphics/framebuffer.h"
#include "graphics/graphics_console.h"

namespace brivel {

class GraphicsScreen {
 public:
  GraphicsScreen();

  // Starts graphics mode: a black screen, default colours, the console overlay in place
  // and, where a display exists, the window. Starting again while open starts afresh on
  // the same window.
  void start();
  // Removes the overlay and closes the window; nothing when not open.
  void stop();
  bool isOpen() const { return open_; }
  // True while a window shows the screen (false without a display: framebuffer alone).
  bool windowShown() const { return windowShown_; }

  // Sends what changed since the last call to the window.
  void show();

  Framebuffer& framebuffer() { return framebuffer_; }
  const Framebuffer& framebuffer() const { return framebuffer_; }
  GraphicsConsole& console() { return console_; }

  int lineColour = 15;
  int fillPattern = 1;
  int fillColour = 15;
  int backgroundColour = 0;

 private:
  Framebuffer framebuffer_;
  GraphicsConsole console_;
  bool open_ = false;
  bool windowShown_ = false;
};

GraphicsScreen& graphicsScreen();

}  // namespace brivel
