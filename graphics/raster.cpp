// The rasterising of lines, circles, ellipses and polygons with integer arithmetic, each
// loop bounded by the area asked for.
#include "graphics/raster.h"

#include <algorithm>
#include <cmath>

namespace brivel {
namespace {

constexpr double kPi = 3.14159265358979323846;

void straightEllipse(int rx, int ry, const std::function<void(int, int)>& plot) {
  for (int dx = -rx; dx <= rx; ++dx) plot(dx, 0);
  for (int dy = -ry; dy <= ry; ++dy) plot(0, dy);
}

void mirrored(std::int64_t x, std::int64_t y, const std::function<void(int, int)>& plot) {
  int dx = static_cast<int>(x), dy = static_cast<int>(y);
  plot(dx, dy), plot(-dx, dy), plot(dx, -dy), plot(-dx, -dy);
}

// The x of an edge where it crosses a row, as an exact fraction with a positive denominator.
struct Crossing {
  Wide numerator;
  Wide denominator;
  bool operator<(const Crossing& other) const {
    return numerator * other.denominator < other.numerator * denominator;
  }
};

void rowCrossings(const std::vector<std::int64_t>& points, std::int64_t y, std::vector<Crossing>& crossings) {
  crossings.clear();
  std::size_t count = points.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    std::int64_t xa = points[2 * i], ya = points[2 * i + 1];
    std::int64_t xb = points[(2 * i + 2) % points.size()], yb = points[(2 * i + 3) % points.size()];
    // Each edge counts for the rows from its upper end to just above its lower end, so a
    // vertex shared by two edges is counted once where the outline passes through it.
    if (ya == yb || y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
    Wide denominator = yb - ya;
    Wide numerator = Wide{xa} * denominator + Wide{y - ya} * (xb - xa);
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    crossings.push_back({numerator, denominator});
  }
  std::sort(crossings.begin(), crossings.end());
}

}  // namespace

void forEachEllipsePixel(int rx, int ry, const std::function<void(int, int)>& plot) {
  if (rx == 0 || ry == 0) return straightEllipse(rx, ry, plot);
  Wide rx2 = Wide{rx} * rx, ry2 = Wide{ry} * ry;
  std::int64_t x = 0, y = ry;
  // Flatter than 45 degrees: a step in x each pixel, the midpoint (x + 1, y - 1/2) decides y.
  while (ry2 * x < rx2 * y) {
    mirrored(x, y, plot);
    Wide decision = 4 * ry2 * (x + 1) * (x + 1) + rx2 * (2 * y - 1) * (2 * y - 1) - 4 * rx2 * ry2;
    if (decision >= 0) --y;
    ++x;
  }
  // Steeper: a step in y each pixel, the midpoint (x + 1/2, y - 1) decides x.
  while (y >= 0) {
    mirrored(x, y, plot);
    Wide decision = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    if (decision < 0) ++x;
    --y;
  }
}

int ellipseHalfWidth(int rx, int ry, int dy) {
  if (dy < -ry || dy > ry) return -1;
  if (ry == 0 || rx == 0) return rx;
  Wide limit = Wide{rx} * rx * (Wide{ry} * ry - Wide{dy} * dy);  // dx^2 ry^2 must not pass it
  Wide ry2 = Wide{ry} * ry;
  std::int64_t dx = static_cast<std::int64_t>(rx * std::sqrt(1.0 - (double(dy) / ry) * (double(dy) / ry)));
  while (dx > 0 && Wide{dx} * dx * ry2 > limit) --dx;
  while (Wide{dx + 1} * (dx + 1) * ry2 <= limit) ++dx;
  return static_cast<int>(dx);
}

AngleRange::AngleRange(int startAngle, int endAngle) {
  whole = std::int64_t{endAngle} - startAngle >= 360;
  start = ((startAngle % 360) + 360) % 360;
  end = ((endAngle % 360) + 360) % 360;
  if (end < start) end += 360;
}

bool AngleRange::contains(double degrees) const {
  return whole || (degrees >= start && degrees <= end) || (degrees + 360 >= start && degrees + 360 <= end);
}

double ellipseAngle(int rx, int ry, double dx, double dy) {
  double radians = rx == 0 || ry == 0 ? std::atan2(-dy, dx) : std::atan2(-dy * rx, dx * ry);
  double degrees = radians * 180.0 / kPi;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

void ellipsePoint(int rx, int ry, int degrees, int& dx, int& dy) {
  double radians = (degrees % 360) * kPi / 180.0;
  dx = static_cast<int>(std::lround(rx * std::cos(radians)));
  dy = -static_cast<int>(std::lround(ry * std::sin(radians)));
}

void forEachPolygonSpan(const std::vector<std::int64_t>& points, int top, int bottom,
                        const std::function<void(int, std::int64_t, std::int64_t)>& span) {
  if (points.size() < 4) return;
  std::int64_t lowest = points[1], highest = points[1];
  for (std::size_t i = 1; i < points.size(); i += 2)
    lowest = std::min(lowest, points[i]), highest = std::max(highest, points[i]);
  std::vector<Crossing> crossings;
  for (std::int64_t y = std::max<std::int64_t>(lowest, top); y <= std::min<std::int64_t>(highest, bottom); ++y) {
    rowCrossings(points, y, crossings);
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Pixel centres from the first crossing to the second, both included.
      Wide left = -floorDivide(-crossings[i].numerator, crossings[i].denominator);
      Wide right = floorDivide(crossings[i + 1].numerator, crossings[i + 1].denominator);
      if (left <= right) span(static_cast<int>(y), static_cast<std::int64_t>(left), static_cast<std::int64_t>(right));
    }
  }
}

}  // namespace brivel
