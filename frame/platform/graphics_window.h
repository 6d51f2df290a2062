// The window that shows the graphics screen, reached through the SDL-backed module.
//
// Whether a window can exist is decided from the environment before SDL is asked: with
// neither DISPLAY nor a reachable WAYLAND_DISPLAY (and no SDL_VIDEODRIVER chosen explicitly)
// there is no display, and SDL would otherwise fall back silently to a driver nobody sees.
// Only the named display's driver is tried, so a display that does not answer means no
// window, not an invisible one. With no display, or when the module or the window cannot
// come up, no window is opened and the graphics layer draws into its framebuffer alone.
// When a display was named but no window came up, one line on stderr says so, naming the
// display, once per process.
#pragma once

#include <cstdint>

namespace brivel {

struct WindowEvent {
  enum Type { NONE, KEY, TEXT, MOUSE, CLOSE };
  Type type = NONE;
  int key = 0;         // KEY: an ordinary key byte 1..255, or 256 + scan code
  char text[32] = {};  // TEXT: UTF-8 typed text
  int x = 0;           // MOUSE: position in pixels and the buttons held (bit 0 left,
  int y = 0;           //        bit 1 right, bit 2 middle)
  int buttons = 0;
};

// True when the environment names a display (or an SDL video driver) to open a window on.
bool displayAvailable();

// Opens the window (or keeps the open one); false when none could be shown.
bool openGraphicsWindow(int width, int height);
bool graphicsWindowOpen();
void closeGraphicsWindow();

// Shows the rectangle (x, y, w, h) of a framebuffer of palette indices; palette holds the
// 16 colours as 0xRRGGBB.
void presentGraphicsWindow(const std::uint8_t* indices, int pitch, const std::uint32_t* palette, int x, int y,
                           int w, int h);
// The next window event without blocking; false when none is waiting.
bool nextGraphicsWindowEvent(WindowEvent& event);
// Readable when window events may be waiting; -1 without a window.
int graphicsWindowDescriptor();
void setGraphicsWindowCursor(bool visible);
// The window system's id of the window (an X window id), or 0.
unsigned long graphicsWindowSystemId();

}  // namespace brivel
