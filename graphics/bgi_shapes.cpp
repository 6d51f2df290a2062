// The BGI's shapes and fills: rectangles, bars, circles, arcs, ellipses, pie slices,
// polygons and the flood fill.
#include <brivel/graphics/bgi.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "graphics/bgi_internal.h"
#include "graphics/canvas.h"
#include "graphics/raster.h"

namespace brivel {
namespace bgi {
namespace {

// The largest radius accepted. Zero is accepted as well.
constexpr int kLargestRadius = 32767;

bool validRadius(int radius) { return radius >= 0 && radius <= kLargestRadius; }

// The open screen when the radii can be drawn; grError otherwise.
GraphicsScreen* screenForRadii(int rx, int ry) {
  GraphicsScreen* screen = openScreen();
  // The radii are judged only when a screen is open, so a call outside graphics mode keeps the
  // result openScreen noted.
  if (screen != nullptr && (!validRadius(rx) || !validRadius(ry))) {
    noteError();
    return nullptr;
  }
  return screen;
}

// Keeps the centre and both end points in viewport coordinates, the ones the caller used, so
// getarccoords can return them unchanged. Whoever draws to them must convert them with screenX and
// screenY first.
void rememberArc(DrawingState& state, int x, int y, int startAngle, int endAngle, int rx, int ry) {
  int startX = 0, startY = 0, endX = 0, endY = 0;
  ellipsePoint(rx, ry, startAngle, startX, startY);
  ellipsePoint(rx, ry, endAngle, endX, endY);
  auto at = [](int centre, int offset) { return saturated(std::int64_t{centre} + offset); };
  state.lastArc = ArcPoints{x, y, at(x, startX), at(y, startY), at(x, endX), at(y, endY)};
}

// The outline of an ellipse, or of the part of it within the angles; a circle when both
// radii are equal, by the circle's own midpoint rule.
void curve(Canvas& canvas, int cx, int cy, const AngleRange& angles, int rx, int ry) {
  // The offsets are from the centre. A whole outline skips the angle test; otherwise each pixel's
  // own angle decides whether it is drawn.
  auto plot = [&](std::int64_t dx, std::int64_t dy) {
    if (angles.whole || angles.contains(ellipseAngle(rx, ry, double(dx), double(dy))))
      canvas.curvePoint(cx + dx, cy + dy);
  };
  if (rx == ry) return forEachCirclePixel(rx, plot);
  forEachEllipsePixel(rx, ry, [&](int dx, int dy) { plot(dx, dy); });
}

// The rows of the ellipse (or of its part within the angles) inside the clip area, filled.
void fillEllipse(Canvas& canvas, int cx, int cy, const AngleRange& angles, int rx, int ry) {
  const ClipArea& clip = canvas.clip();
  // Only rows inside the clip area are visited, however large the radius. With cy 100, ry 30000
  // and a clip area from row 0 to 479, dy runs from -100 to 379.
  std::int64_t first = std::max<std::int64_t>(-ry, std::int64_t{clip.top} - cy);
  std::int64_t last = std::min<std::int64_t>(ry, std::int64_t{clip.bottom} - cy);
  for (std::int64_t dy = first; dy <= last; ++dy) {
    int half = ellipseHalfWidth(rx, ry, static_cast<int>(dy));
    // Without angles to test, a row is a single span, and fillSpan cuts it to the clip area.
    if (angles.whole) {
      canvas.fillSpan(cy + dy, std::int64_t{cx} - half, std::int64_t{cx} + half);
      continue;
    }
    std::int64_t from = std::max<std::int64_t>(-half, std::int64_t{clip.left} - cx);
    std::int64_t to = std::min<std::int64_t>(half, std::int64_t{clip.right} - cx);
    // The centre is taken without a test because it has no direction of its own; without this the
    // tip of a slice could be left unfilled.
    for (std::int64_t dx = from; dx <= to; ++dx)
      if ((dx == 0 && dy == 0) || angles.contains(ellipseAngle(rx, ry, double(dx), double(dy))))
        canvas.fillSpan(cy + dy, cx + dx, cx + dx);
  }
}

// A solid line in the line colour and thickness, as the radii of a pie slice are drawn.
void radius(Canvas& canvas, int x0, int y0, int x1, int y1) {
  // Uses curvePoint and not styledLine, so the line pattern and XOR mode do not affect the radii,
  // which match the curve they join.
  forEachLinePixel(x0, y0, x1, y1, canvas.clip(),
                   [&](std::int64_t x, std::int64_t y, std::int64_t, bool) { canvas.curvePoint(x, y); });
}

void filledSector(int x, int y, int startAngle, int endAngle, int rx, int ry) {
  GraphicsScreen* screen = screenForRadii(rx, ry);
  if (screen == nullptr) return;
  // Must come before the radii are drawn, since they run to the end points stored here.
  rememberArc(screen->drawing, x, y, startAngle, endAngle, rx, ry);
  Canvas canvas(*screen);
  int cx = canvas.screenX(x), cy = canvas.screenY(y);
  AngleRange angles(startAngle, endAngle);
  // The fill goes first so that the outline and radii lie on top of it.
  fillEllipse(canvas, cx, cy, angles, rx, ry);
  curve(canvas, cx, cy, angles, rx, ry);
  // A whole ellipse has no cut edges, so it gets no radii.
  if (angles.whole) return;
  const ArcPoints& ends = screen->drawing.lastArc;
  radius(canvas, cx, cy, canvas.screenX(ends.startX), canvas.screenY(ends.startY));
  radius(canvas, cx, cy, canvas.screenX(ends.endX), canvas.screenY(ends.endY));
}

// The arc is remembered even when all of it falls outside the clip area, because clipping happens
// only as pixels are drawn.
void partialCurve(int x, int y, int startAngle, int endAngle, int rx, int ry) {
  GraphicsScreen* screen = screenForRadii(rx, ry);
  if (screen == nullptr) return;
  rememberArc(screen->drawing, x, y, startAngle, endAngle, rx, ry);
  Canvas canvas(*screen);
  curve(canvas, canvas.screenX(x), canvas.screenY(y), AngleRange(startAngle, endAngle), rx, ry);
}

// Corners may come in either order and both edges are included. Rows are cut to the clip area
// here, columns by fillSpan.
void fillRectangle(Canvas& canvas, int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  int first = std::max(top, canvas.clip().top), last = std::min(bottom, canvas.clip().bottom);
  for (int row = first; row <= last; ++row) canvas.fillSpan(row, left, right);
}

// Scans the area a flood fill reaches, as rows of pixels, before any of it is painted.
class FloodArea {
 public:
  // Holds one mark for each pixel of the clip area, so the cost in memory follows the viewport and
  // not the area filled.
  FloodArea(const Framebuffer& pixels, const ClipArea& clip, int border)
      : pixels_(pixels), clip_(clip), border_(border),
        width_(clip.right - clip.left + 1),
        seen_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(clip.bottom - clip.top + 1), 0) {}

  // Both ends are included.
  struct Span {
    int y, left, right;
  };

  // Works from a stack of starting pixels instead of recursion, so a large area cannot exhaust the
  // call stack. Each start grows into the longest open run of its row, which then queues starts in
  // the rows above and below.
  std::vector<Span> reach(int x, int y) {
    std::vector<Span> spans;
    std::vector<std::pair<int, int>> pending{{x, y}};
    while (!pending.empty()) {
      auto [px, py] = pending.back();
      pending.pop_back();
      // A queued pixel may since have been taken by another span. This also ends the search at
      // once, with no spans, when the first pixel has the border colour.
      if (!open(px, py)) continue;
      int left = px, right = px;
      while (left > clip_.left && open(left - 1, py)) --left;
      while (right < clip_.right && open(right + 1, py)) ++right;
      // Marking the run keeps its pixels from being taken again, which is what makes the loop end.
      for (int at = left; at <= right; ++at) seen(at, py) = 1;
      spans.push_back({py, left, right});
      // Only columns directly above or below the run are searched, so the fill does not slip
      // through a border whose pixels touch diagonally.
      for (int row : {py - 1, py + 1}) queueRuns(row, left, right, pending);
    }
    return spans;
  }

 private:
  // The index counts from the clip area's corner: with left 10, top 20 and width 100, pixel (15,
  // 22) is at 2 * 100 + 5 = 205. The pixel must lie inside the clip area.
  std::uint8_t& seen(int x, int y) {
    return seen_[static_cast<std::size_t>(y - clip_.top) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x - clip_.left)];
  }
  // The clip test must stay first, as it guards the index used by seen.
  bool open(int x, int y) { return clip_.contains(x, y) && seen(x, y) == 0 && pixels_.pixel(x, y) != border_; }
  // The first pixel of each run of open pixels of the row between left and right.
  void queueRuns(int row, int left, int right, std::vector<std::pair<int, int>>& pending) {
    if (row < clip_.top || row > clip_.bottom) return;
    bool inRun = false;
    for (int at = left; at <= right; ++at) {
      bool isOpen = open(at, row);
      // One start per run is enough, since reach widens it both ways: with columns 3, 4 and 6
      // open, only 3 and 6 are queued.
      if (isOpen && !inRun) pending.push_back({at, row});
      inRun = isOpen;
    }
  }

  // Held by reference, so the framebuffer must outlive the scan.
  const Framebuffer& pixels_;
  ClipArea clip_;
  int border_;
  // Must stay declared before seen_, whose size is computed from it during construction.
  int width_;
  std::vector<std::uint8_t> seen_;
};

}  // namespace

void bar(int left, int top, int right, int bottom) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  Canvas canvas(*screen);
  fillRectangle(canvas, canvas.screenX(left), canvas.screenY(top), canvas.screenX(right), canvas.screenY(bottom));
}

void bar3d(int left, int top, int right, int bottom, int depth, int topFlag) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  Canvas canvas(*screen);
  int l = canvas.screenX(left), t = canvas.screenY(top), r = canvas.screenX(right), b = canvas.screenY(bottom);
  // With the corners in order, a positive depth recedes from the true right edge and the top lines
  // start at the true top.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  fillRectangle(canvas, l, t, r, b);
  canvas.styledLine(l, t, r, t);
  canvas.styledLine(r, t, r, b);
  canvas.styledLine(r, b, l, b);
  canvas.styledLine(l, b, l, t);
  // Without depth the result is a plain outlined bar, and topFlag has no effect.
  if (depth == 0) return;
  // The receding side goes up at three quarters of the depth, as the BGI draws it.
  depth = saturated(depth);
  // Whole fours and the remainder are scaled apart, rounding towards zero: a depth of 10 gives 2 *
  // 3 + 2 * 3 / 4 = 7.
  int rise = depth / 4 * 3 + depth % 4 * 3 / 4;
  canvas.styledLine(r, b, r + depth, b - rise);
  canvas.styledLine(r + depth, b - rise, r + depth, t - rise);
  // Without the flag the three lines closing the top are left out, but the receding side stays.
  if (topFlag == 0) return;
  canvas.styledLine(r, t, r + depth, t - rise);
  canvas.styledLine(l, t, l + depth, t - rise);
  canvas.styledLine(l + depth, t - rise, r + depth, t - rise);
}

// Does not touch the remembered arc, so getarccoords still reports the one before.
void circle(int x, int y, int radius) {
  GraphicsScreen* screen = screenForRadii(radius, radius);
  if (screen == nullptr) return;
  Canvas canvas(*screen);
  int cx = canvas.screenX(x), cy = canvas.screenY(y);
  forEachCirclePixel(radius, [&](std::int64_t dx, std::int64_t dy) { canvas.curvePoint(cx + dx, cy + dy); });
}

// Equal radii make curve choose the circle's rule.
void arc(int x, int y, int startAngle, int endAngle, int radius) {
  partialCurve(x, y, startAngle, endAngle, radius, radius);
}

void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  partialCurve(x, y, startAngle, endAngle, xRadius, yRadius);
}

void fillellipse(int x, int y, int xRadius, int yRadius) {
  GraphicsScreen* screen = screenForRadii(xRadius, yRadius);
  if (screen == nullptr) return;
  Canvas canvas(*screen);
  int cx = canvas.screenX(x), cy = canvas.screenY(y);
  AngleRange whole(0, 360);
  fillEllipse(canvas, cx, cy, whole, xRadius, yRadius);
  curve(canvas, cx, cy, whole, xRadius, yRadius);
}

void pieslice(int x, int y, int startAngle, int endAngle, int radius) {
  filledSector(x, y, startAngle, endAngle, radius, radius);
}

void sector(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  filledSector(x, y, startAngle, endAngle, xRadius, yRadius);
}

void getarccoords(arccoordstype* coords) {
  if (coords == nullptr) return;
  const ArcPoints& last = graphicsScreen().drawing.lastArc;
  *coords = arccoordstype{last.x, last.y, last.startX, last.startY, last.endX, last.endY};
}

void fillpoly(int numPoints, const int* points) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // The points are x, y pairs, so the array must hold 2 * numPoints values.
  if (numPoints < 1 || points == nullptr) return noteError();
  Canvas canvas(*screen);
  std::vector<std::int64_t> corners;
  for (int i = 0; i < numPoints; ++i)
    corners.push_back(canvas.screenX(points[2 * i])), corners.push_back(canvas.screenY(points[2 * i + 1]));
  forEachPolygonSpan(corners, canvas.clip().top, canvas.clip().bottom,
                     [&](int y, std::int64_t left, std::int64_t right) { canvas.fillSpan(y, left, right); });
  for (std::size_t i = 0; i < corners.size(); i += 2) {
    // Wraps round to close the outline: three points make six values, and from index 4 the next
    // corner is (4 + 2) % 6 = 0. A single point becomes a line to itself.
    std::size_t next = (i + 2) % corners.size();
    canvas.styledLine(static_cast<int>(corners[i]), static_cast<int>(corners[i + 1]), static_cast<int>(corners[next]),
                      static_cast<int>(corners[next + 1]));
  }
}

void floodfill(int x, int y, int border) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  Canvas canvas(*screen);
  int sx = canvas.screenX(x), sy = canvas.screenY(y);
  // A start outside the clip area fills nothing and is not an error.
  if (!canvas.clip().contains(sx, sy)) return;
  FloodArea area(canvas.pixels(), canvas.clip(), border & 0x0F);
  // The spans are complete before the first is painted. Painting during the scan could lay down
  // the border colour and stop the search early.
  for (const FloodArea::Span& span : area.reach(sx, sy)) canvas.fillSpan(span.y, span.left, span.right);
}

void setfillstyle(int pattern, int colour) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  // The range keeps the pattern a valid row of the built-in table, or USER_FILL, which selects the
  // rows last stored in userPattern.
  if (pattern < EMPTY_FILL || pattern > USER_FILL) return noteError();
  screen->drawing.fillPattern = pattern;
  screen->drawing.fillColour = colour & 0x0F;
}

void setfillpattern(const char* pattern, int colour) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  if (pattern == nullptr) return noteError();
  // Exactly eight bytes are read, with no terminator, so a zero byte is simply an empty row. They
  // are copied, and the caller may reuse its buffer.
  for (int row = 0; row < 8; ++row) screen->drawing.userPattern[row] = static_cast<unsigned char>(pattern[row]);
  screen->drawing.fillPattern = USER_FILL;
  screen->drawing.fillColour = colour & 0x0F;
}

void getfillsettings(fillsettingstype* settings) {
  if (settings == nullptr) return;
  const DrawingState& state = graphicsScreen().drawing;
  *settings = fillsettingstype{state.fillPattern, state.fillColour};
}

// The buffer needs room for eight bytes and gets no terminator. It receives the user pattern even
// while a built-in one is in use.
void getfillpattern(char* pattern) {
  if (pattern == nullptr) return;
  for (int row = 0; row < 8; ++row) pattern[row] = static_cast<char>(graphicsScreen().drawing.userPattern[row]);
}

}  // namespace bgi
}  // namespace brivel
