// The BGI-style calls on the one graphics screen. Calls made while graphics mode is not
// open draw nothing and leave grNoInitGraph (-1) for graphresult, as the BGI does.
#include <brivel/graphics/bgi.h>

#include <cstdlib>
#include <utility>

#include "frame/platform/out_of_memory.h"
#include "graphics/graphics_screen.h"

namespace brivel {
namespace bgi {
namespace {

constexpr int kOk = 0;
constexpr int kNoInitGraph = -1;
constexpr int kVga = 9;
constexpr int kVgaHigh = 2;  // 640x480, 16 colours
constexpr int kEmptyFill = 0;

int& lastResult() {
  static int result = kOk;
  return result;
}

// The screen when graphics mode is open, or nullptr (and the error noted).
GraphicsScreen* openScreen() {
  GraphicsScreen& screen = graphicsScreen();
  if (screen.isOpen()) return &screen;
  lastResult() = kNoInitGraph;
  return nullptr;
}

// Bresenham's line, both ends included.
void line(Framebuffer& pixels, int x0, int y0, int x1, int y1, int colour) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  for (int error = dx + dy;;) {
    pixels.setPixel(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    int twice = 2 * error;
    if (twice >= dy) error += dy, x0 += sx;
    if (twice <= dx) error += dx, y0 += sy;
  }
}

void rectangle(Framebuffer& pixels, int left, int top, int right, int bottom, int colour) {
  line(pixels, left, top, right, top, colour);
  line(pixels, right, top, right, bottom, colour);
  line(pixels, right, bottom, left, bottom, colour);
  line(pixels, left, bottom, left, top, colour);
}

}  // namespace

void initgraph(int* driver, int* mode, const char*) {
  // Automatic detection always finds the VGA here, in its 640x480 16-colour mode; the
  // driver is built in, so the path for driver files is never used.
  if (driver != nullptr) *driver = kVga;
  if (mode != nullptr) *mode = kVgaHigh;
  // The framebuffer, the window and its module: a program cannot draw without them.
  OutOfMemoryEnd outOfMemory("opening the graphics screen");
  graphicsScreen().start();
  lastResult() = kOk;
}

void closegraph() { graphicsScreen().stop(); }

void setbkcolor(int colour) {
  if (GraphicsScreen* screen = openScreen()) screen->backgroundColour = colour & 0x0F;
}

void cleardevice() {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  screen->framebuffer().fillAll(screen->backgroundColour);
  screen->show();
}

void setcolor(int colour) {
  if (GraphicsScreen* screen = openScreen()) screen->lineColour = colour & 0x0F;
}

void setfillstyle(int pattern, int colour) {
  if (GraphicsScreen* screen = openScreen()) {
    screen->fillPattern = pattern;
    screen->fillColour = colour & 0x0F;
  }
}

void bar3d(int left, int top, int right, int bottom, int depth, int topFlag) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Framebuffer& pixels = screen->framebuffer();
  // The empty pattern fills with the background; every other pattern fills solid in the
  // fill colour (the hatched patterns are not drawn as hatches).
  int fill = screen->fillPattern == kEmptyFill ? screen->backgroundColour : screen->fillColour;
  pixels.fill(left, top, right, bottom, fill);
  int colour = screen->lineColour;
  rectangle(pixels, left, top, right, bottom, colour);
  if (depth != 0) {
    // The receding side goes up at three quarters of the depth, as the BGI draws it.
    int rise = depth * 3 / 4;
    line(pixels, right, bottom, right + depth, bottom - rise, colour);
    line(pixels, right + depth, bottom - rise, right + depth, top - rise, colour);
    if (topFlag != 0) {
      line(pixels, right, top, right + depth, top - rise, colour);
      line(pixels, left, top, left + depth, top - rise, colour);
      line(pixels, left + depth, top - rise, right + depth, top - rise, colour);
    }
  }
  screen->show();
}

int getpixel(int x, int y) {
  GraphicsScreen* screen = openScreen();
  return screen != nullptr ? screen->framebuffer().pixel(x, y) : 0;
}

int graphresult() {
  int result = lastResult();
  lastResult() = kOk;  // reading the result resets it, as in the BGI
  return result;
}

}  // namespace bgi
}  // namespace brivel
