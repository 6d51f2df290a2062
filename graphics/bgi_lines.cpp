// The BGI's pixels, graphics position and lines.
#include <brivel/graphics/bgi.h>

#include <vector>

#include "graphics/bgi_internal.h"
#include "graphics/canvas.h"

namespace brivel {
namespace bgi {
namespace {

// The 16-pixel patterns of the built-in line styles, bit 15 first.
constexpr std::uint16_t kLinePatterns[4] = {
    0xFFFF,  // solid
    0xCCCC,  // dotted: two on, two off
    0xFF18,  // centre: a long dash, a gap, a short dash, a gap
    0xF8F8,  // dashed: five on, three off
};

// The sums are made in 64 bits, so a large step cannot overflow signed int arithmetic before the
// cast narrows them. The position is not held to the screen or the viewport.
void moveBy(DrawingState& state, int dx, int dy) {
  state.x = static_cast<int>(std::int64_t{state.x} + dx);
  state.y = static_cast<int>(std::int64_t{state.y} + dy);
}

}  // namespace

// Goes through Canvas::point, so the colour replaces the pixel even in XOR mode, and a point
// outside the clip area is dropped without an error.
void putpixel(int x, int y, int colour) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // Programs draw pictures pixel by pixel: the window catches up once a frame, not each time.
  Canvas canvas(*screen, Canvas::Showing::SOON);
  canvas.point(canvas.screenX(x), canvas.screenY(y), colour);
}

// Tests against the whole screen, not the clip area, so pixels outside the viewport can still be
// read. Off the screen the answer is 0.
int getpixel(int x, int y) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return 0;
  const Viewport& viewport = screen->drawing.viewport;
  std::int64_t screenX = std::int64_t{x} + viewport.left, screenY = std::int64_t{y} + viewport.top;
  if (screenX < 0 || screenX >= SCREEN_WIDTH || screenY < 0 || screenY >= SCREEN_HEIGHT) return 0;
  return screen->framebuffer().pixel(static_cast<int>(screenX), static_cast<int>(screenY));
}

// The position is kept in viewport coordinates; line adds the viewport's offset later.
void moveto(int x, int y) {
  if (GraphicsScreen* screen = openScreen()) screen->drawing.x = x, screen->drawing.y = y;
}

void moverel(int dx, int dy) {
  if (GraphicsScreen* screen = openScreen()) moveBy(screen->drawing, dx, dy);
}

// Reads the state without openScreen, so asking for the position never changes the result
// graphresult reports.
int getx() { return graphicsScreen().drawing.x; }
int gety() { return graphicsScreen().drawing.y; }

void line(int x1, int y1, int x2, int y2) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  Canvas canvas(*screen);
  canvas.styledLine(canvas.screenX(x1), canvas.screenY(y1), canvas.screenX(x2), canvas.screenY(y2));
}

void lineto(int x, int y) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // The line must be drawn before the position moves, since the old position is its start.
  line(screen->drawing.x, screen->drawing.y, x, y);
  screen->drawing.x = x, screen->drawing.y = y;
}

void linerel(int dx, int dy) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // The start is copied first because moveBy overwrites it: from (10, 20), a step of (5, -3) draws
  // to (15, 17) and leaves the position there.
  int x = screen->drawing.x, y = screen->drawing.y;
  moveBy(screen->drawing, dx, dy);
  line(x, y, screen->drawing.x, screen->drawing.y);
}

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // Everything is checked before anything is stored, so a refused call leaves the old style whole.
  if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE || (thickness != NORM_WIDTH && thickness != THICK_WIDTH))
    return noteError();
  DrawingState& state = screen->drawing;
  state.lineStyle = linestyle;
  state.userLinePattern = upattern & 0xFFFF;
  // USERBIT_LINE is taken out first, as kLinePatterns has entries for the four built-in styles
  // only.
  state.linePattern = linestyle == USERBIT_LINE ? static_cast<std::uint16_t>(upattern) : kLinePatterns[linestyle];
  state.thickness = thickness;
}

void getlinesettings(linesettingstype* settings) {
  if (settings == nullptr) return;
  const DrawingState& state = graphicsScreen().drawing;
  *settings = linesettingstype{state.lineStyle, state.userLinePattern, state.thickness};
}

void setwritemode(int mode) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  if (mode != COPY_PUT && mode != XOR_PUT) return noteError();
  screen->drawing.writeMode = mode;
}

void rectangle(int left, int top, int right, int bottom) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // One canvas serves all four sides. Four calls of line would each have their own, and in XOR
  // mode the second visit to a corner would undo the first.
  Canvas canvas(*screen);
  int l = canvas.screenX(left), t = canvas.screenY(top), r = canvas.screenX(right), b = canvas.screenY(bottom);
  canvas.styledLine(l, t, r, t);
  canvas.styledLine(r, t, r, b);
  canvas.styledLine(r, b, l, b);
  canvas.styledLine(l, b, l, t);
}

void drawpoly(int numPoints, const int* points) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  if (numPoints < 1 || points == nullptr) return noteError();
  Canvas canvas(*screen);
  // A lone point has no segment, so it is drawn directly, without the line pattern or thickness.
  if (numPoints == 1) return canvas.linePoint(canvas.screenX(points[0]), canvas.screenY(points[1]));
  // The points are x, y pairs and the figure is not closed: three points give two lines, and a
  // caller wanting a triangle repeats the first point as a fourth.
  for (int i = 0; i + 1 < numPoints; ++i)
    canvas.styledLine(canvas.screenX(points[2 * i]), canvas.screenY(points[2 * i + 1]),
                      canvas.screenX(points[2 * i + 2]), canvas.screenY(points[2 * i + 3]));
}

}  // namespace bgi
}  // namespace brivel
