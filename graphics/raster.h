// Which pixels make a line, a circle, an ellipse, a filled ellipse or a filled polygon, in
// screen coordinates, with no drawing state: each shape calls back for its pixels (or rows
// of pixels). Exact integer arithmetic throughout, so the same shape always gives the same
// pixels, and every loop is bounded by the area asked for, whatever the coordinates.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "graphics/drawing_state.h"

namespace brivel {

using Wide = __int128;

// floor(numerator / denominator) for a positive denominator.
inline Wide floorDivide(Wide numerator, Wide denominator) {
  Wide quotient = numerator / denominator;
  return quotient * denominator > numerator ? quotient - 1 : quotient;
}

// The pixels of the line from (x0, y0) to (x1, y1), both ends included: along the longer
// axis one pixel a step, across it the nearest pixel to the true line, an exact half
// rounded towards +x or +y. The line is always walked from its left end (top end when it
// is steeper than 45 degrees), so both directions give the same pixels.
// plot(x, y, step, alongX): step counts the pixels from the walk's first end; alongX is
// true when the line is walked along x. Only the part within one pixel of bounds is walked.
template <typename Plot>
void forEachLinePixel(int x0, int y0, int x1, int y1, const ClipArea& bounds, Plot&& plot) {
  std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
  bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  if (alongX ? dx < 0 : dy < 0) {
    std::swap(x0, x1), std::swap(y0, y1);
    dx = -dx, dy = -dy;
  }
  // Walk the main axis u from u0 to u1, the cross axis v following; swap axes for steep lines.
  std::int64_t u0 = alongX ? x0 : y0, v0 = alongX ? y0 : x0, du = alongX ? dx : dy, dv = alongX ? dy : dx;
  std::int64_t low = alongX ? bounds.left - 1 : bounds.top - 1, high = alongX ? bounds.right + 1 : bounds.bottom + 1;
  std::int64_t first = u0 > low ? u0 : low, last = u0 + du < high ? u0 + du : high;
  if (first > last) return;
  if (du == 0) {
    plot(x0, y0, std::int64_t{0}, alongX);
    return;
  }
  // v = v0 + floor((2 dv t + du) / (2 du)) at step t, kept as quotient and remainder.
  std::int64_t t = first - u0, twiceDu = 2 * du, twiceDv = 2 * dv;
  Wide numerator = Wide{twiceDv} * t + du;
  std::int64_t quotient = static_cast<std::int64_t>(floorDivide(numerator, twiceDu));
  std::int64_t remainder = static_cast<std::int64_t>(numerator - Wide{quotient} * twiceDu);
  for (std::int64_t u = first; u <= last; ++u, ++t) {
    std::int64_t v = v0 + quotient;
    if (alongX) plot(u, v, t, true);
    else plot(v, u, t, false);
    remainder += twiceDv;
    if (remainder >= twiceDu) remainder -= twiceDu, ++quotient;
    else if (remainder < 0) remainder += twiceDu, --quotient;
  }
}

// The midpoint circle of radius r around (0, 0): in the octant 0 <= x <= y each column x
// takes the row y with (y - 1/2)^2 < r^2 - x^2 <= (y + 1/2)^2, the pixel nearest the
// circle; the other seven octants are its mirror images. plot(dx, dy) may see a pixel on
// an axis or a diagonal more than once.
template <typename Plot>
void forEachCirclePixel(int radius, Plot&& plot) {
  std::int64_t x = 0, y = radius;
  // 4 * ((x + 1)^2 + (y - 1/2)^2 - r^2): the midpoint's place against the circle, times 4.
  std::int64_t decision = 4 * 1 + (2 * y - 1) * (2 * y - 1) - 4 * y * y;
  while (x <= y) {
    for (std::int64_t sx : {x, -x})
      for (std::int64_t sy : {y, -y}) plot(sx, sy), plot(sy, sx);
    if (decision >= 0) {
      --y;
      decision -= 8 * y;  // (2y - 1)^2 falls by 8y when y falls by one
    }
    ++x;
    decision += 8 * x + 4;  // 4 (x + 1)^2 grows by 8x + 4 when x grows by one
  }
}

// The midpoint ellipse with radii rx and ry around (0, 0): where the curve is flatter than
// 45 degrees each column takes the row nearest the curve (the midpoint between two rows
// decides), where it is steeper each row takes the nearest column; the four quadrants are
// mirror images. A radius of 0 gives a straight line. plot(dx, dy) as for the circle.
void forEachEllipsePixel(int rx, int ry, const std::function<void(int, int)>& plot);

// The half width of the filled ellipse at row dy: the largest dx with
// (dx / rx)^2 + (dy / ry)^2 <= 1, or -1 when the row misses it.
int ellipseHalfWidth(int rx, int ry, int dy);

// A range of angles in degrees, counter-clockwise from three o'clock.
struct AngleRange {
  AngleRange(int start, int end);
  bool contains(double degrees) const;
  bool whole = false;
  double start = 0;
  double end = 0;
};

// The angle of the ellipse point (dx, dy) (screen y downwards) on the circle the ellipse
// is stretched from, in degrees 0 <= a < 360: the angle the BGI's start and end angles mean.
double ellipseAngle(int rx, int ry, double dx, double dy);
// The point at an angle on the ellipse, rounded to the nearest pixel, as an offset from its centre.
void ellipsePoint(int rx, int ry, int degrees, int& dx, int& dy);

// The rows of the polygon with vertices points (x, y pairs, closed from the last to the
// first), filled by the even-odd rule on pixel centres: span(y, left, right) for each run,
// only for rows from top to bottom.
void forEachPolygonSpan(const std::vector<std::int64_t>& points, int top, int bottom,
                        const std::function<void(int, std::int64_t, std::int64_t)>& span);

}  // namespace brivel
