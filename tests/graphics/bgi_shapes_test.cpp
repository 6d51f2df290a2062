// Rectangles, bars, circles, arcs, ellipses, pie slices, polygons, the flood fill and the
// fill patterns, pixel for pixel on the headless framebuffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics_fixture.h"

namespace brivel {
namespace {

using namespace bgi;

class BgiShapesTest : public testing::HeadlessGraphicsTest {
 protected:
  void SetUp() override {
    HeadlessGraphicsTest::SetUp();
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
  }

  // The midpoint circle's pixels around (cx, cy), from what the rule says rather than how
  // it steps: in the octant 0 <= x <= y, column x has the row y with
  // (y - 1/2)^2 < r^2 - x^2 <= (y + 1/2)^2, and the other octants mirror it.
  static Pixels midpointCircle(int cx, int cy, int r) {
    Pixels expected;
    for (int x = 0;; ++x) {
      int y = 0;
      while ((2 * y + 1) * (2 * y + 1) < 4 * (r * r - x * x)) ++y;
      if (x > y) break;
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
          expected.insert({cx + sx * x, cy + sy * y});
          expected.insert({cx + sx * y, cy + sy * x});
        }
    }
    return expected;
  }

  static Pixels mirrored(int cx, int cy, const Pixels& quadrant) {
    Pixels all;
    for (auto [x, y] : quadrant)
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) all.insert({cx + sx * x, cy + sy * y});
    return all;
  }
};

TEST_F(BgiShapesTest, CirclesOfSmallRadiiAreTheMidpointCirclesPixelForPixel) {
  for (int r : {0, 1, 2, 3, 4, 5, 6, 7, 10, 17, 50}) {
    cleardevice();
    circle(100, 100, r);
    EXPECT_EQ(pixelsOf(WHITE), midpointCircle(100, 100, r)) << "radius " << r;
    cleardevice();
    ellipse(100, 100, 0, 360, r, r);  // equal radii: the circle's pixels
    EXPECT_EQ(pixelsOf(WHITE), midpointCircle(100, 100, r)) << "ellipse radius " << r;
  }
  // Radius 3 written out: the octant (0, 3), (1, 3), (2, 2), mirrored.
  cleardevice();
  circle(10, 10, 3);
  EXPECT_EQ(pixelsOf(WHITE), mirrored(10, 10, {{0, 3}, {1, 3}, {2, 2}, {3, 1}, {3, 0}}));
}

TEST_F(BgiShapesTest, EllipseOfRadiiFourAndTwoHasItsMidpointPixels) {
  ellipse(50, 50, 0, 360, 4, 2);
  // Worked by hand: columns 0-2 on row 2 (flat part), then (3, 1), then (4, 0).
  EXPECT_EQ(pixelsOf(WHITE), mirrored(50, 50, {{0, 2}, {1, 2}, {2, 2}, {3, 1}, {4, 0}}));
}

// For larger ellipses: symmetric, connected without gaps, every pixel within one pixel of
// the true curve, and the ends of both axes drawn.
TEST_F(BgiShapesTest, EllipsesStayOnTheirCurveAndHaveNoGaps) {
  const struct {
    int rx, ry;
  } cases[] = {{1, 1}, {2, 7}, {7, 2}, {30, 10}, {10, 30}, {100, 60}, {5, 0}, {0, 5}, {0, 0}};
  for (const auto& c : cases) {
    cleardevice();
    ellipse(200, 200, 0, 360, c.rx, c.ry);
    Pixels drawn = pixelsOf(WHITE);
    for (auto end : {std::pair{200 + c.rx, 200}, {200 - c.rx, 200}, {200, 200 + c.ry}, {200, 200 - c.ry}})
      EXPECT_EQ(drawn.count(end), 1u) << c.rx << "x" << c.ry;
    for (auto [x, y] : drawn) {
      EXPECT_EQ(drawn.count({400 - x, y}) + drawn.count({x, 400 - y}), 2u) << "asymmetric at " << x << "," << y;
      int neighbours = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) neighbours += (dx != 0 || dy != 0) && drawn.count({x + dx, y + dy});
      if (c.rx == 0 || c.ry == 0) continue;  // a straight line, its ends have one neighbour
      EXPECT_GE(neighbours, 2) << "a gap next to " << x << "," << y;
      // The true curve passes within a pixel: along the ray from the centre the curve point is less than one pixel away.
      double u = double(x - 200) / c.rx, v = double(y - 200) / c.ry;
      double scale = 1.0 / std::sqrt(u * u + v * v);
      double distance = std::hypot((x - 200) * (1 - scale), (y - 200) * (1 - scale));
      EXPECT_LT(distance, 1.0) << c.rx << "x" << c.ry << " at " << x << "," << y;
    }
  }
}

TEST_F(BgiShapesTest, ArcsKeepThePixelsBetweenTheirAnglesCounterClockwise) {
  const struct {
    int start, end;
    bool (*inside)(int dx, int dy);  // dy upwards
  } cases[] = {
      {0, 90, [](int dx, int dy) { return dx >= 0 && dy >= 0; }},
      {90, 180, [](int dx, int dy) { return dx <= 0 && dy >= 0; }},
      {180, 360, [](int, int dy) { return dy <= 0; }},
      {270, 90, [](int dx, int) { return dx >= 0; }},  // through 0
      {-90, 90, [](int dx, int) { return dx >= 0; }},
      {0, 360, [](int, int) { return true; }},
      {45, 765, [](int, int) { return true; }},
  };
  Pixels whole = midpointCircle(300, 200, 20);
  for (const auto& c : cases) {
    cleardevice();
    arc(300, 200, c.start, c.end, 20);
    Pixels expected;
    for (auto [x, y] : whole)
      if (c.inside(x - 300, 200 - y)) expected.insert({x, y});
    EXPECT_EQ(pixelsOf(WHITE), expected) << c.start << ".." << c.end;
  }
}

TEST_F(BgiShapesTest, GetarccoordsGivesTheCentreAndTheEndsOfTheLastArc) {
  arc(100, 100, 0, 90, 50);
  arccoordstype coords{};
  getarccoords(&coords);
  EXPECT_EQ(coords.x, 100);
  EXPECT_EQ(coords.y, 100);
  EXPECT_EQ(coords.xstart, 150);
  EXPECT_EQ(coords.ystart, 100);
  EXPECT_EQ(coords.xend, 100);
  EXPECT_EQ(coords.yend, 50);
  ellipse(200, 200, 180, 270, 40, 20);
  getarccoords(&coords);
  EXPECT_EQ(coords.xstart, 160);
  EXPECT_EQ(coords.ystart, 200);
  EXPECT_EQ(coords.xend, 200);
  EXPECT_EQ(coords.yend, 220);
  // The ends are on the arc drawn.
  EXPECT_EQ(getpixel(160, 200), WHITE);
  EXPECT_EQ(getpixel(200, 220), WHITE);
}

TEST_F(BgiShapesTest, FillellipseFillsInsideItsOutlineWithNoGapAndNothingOutside) {
  setcolor(YELLOW);
  setfillstyle(SOLID_FILL, RED);
  fillellipse(100, 100, 30, 12);
  Pixels outline = pixelsOf(YELLOW), inside = pixelsOf(RED);
  EXPECT_EQ(outline, [] {
    setcolor(YELLOW);
    cleardevice();
    ellipse(100, 100, 0, 360, 30, 12);
    return pixelsOf(YELLOW);
  }());
  // Every row from the top to the bottom of the outline is one run: outline, fill, outline.
  for (int y = 88; y <= 112; ++y) {
    int first = 1000, last = -1;
    for (auto [x, row] : outline)
      if (row == y) first = std::min(first, x), last = std::max(last, x);
    for (int x = first; x <= last; ++x)
      EXPECT_TRUE(outline.count({x, y}) || inside.count({x, y})) << "gap at " << x << "," << y;
  }
  for (auto [x, y] : inside) EXPECT_LE(double((x - 100) * (x - 100)) / 900 + double((y - 100) * (y - 100)) / 144, 1.0);
}

TEST_F(BgiShapesTest, PiesliceFillsItsAnglesAndDrawsBothRadii) {
  setcolor(WHITE);
  setfillstyle(SOLID_FILL, GREEN);
  pieslice(200, 200, 0, 90, 40);
  EXPECT_EQ(getpixel(215, 185), GREEN);  // inside the quarter up and to the right
  EXPECT_EQ(getpixel(185, 185), 0);      // the quarter up and left stays empty
  EXPECT_EQ(getpixel(185, 215), 0);
  for (int d = 0; d <= 40; ++d) {
    EXPECT_EQ(getpixel(200 + d, 200), WHITE) << d;  // the radius at 0 degrees
    EXPECT_EQ(getpixel(200, 200 - d), WHITE) << d;  // the radius at 90 degrees
  }
  EXPECT_EQ(count(160, 160, 240, 240, GREEN) > 0, true);
  for (auto [x, y] : pixelsOf(GREEN)) EXPECT_TRUE(x > 200 && y < 200) << x << "," << y;
}

TEST_F(BgiShapesTest, SectorIsTheEllipticalPieslice) {
  setfillstyle(SOLID_FILL, CYAN);
  sector(300, 300, 180, 270, 60, 20);
  for (auto [x, y] : pixelsOf(CYAN)) EXPECT_TRUE(x < 300 && y > 300) << x << "," << y;
  EXPECT_EQ(getpixel(280, 305), CYAN);
  EXPECT_EQ(getpixel(240, 300), WHITE);  // the end of the radius at 180 degrees
  EXPECT_EQ(getpixel(300, 320), WHITE);  // and at 270
  EXPECT_EQ(getpixel(320, 305), 0);
}

TEST_F(BgiShapesTest, BarFillsBothCornersWithoutOutlineAndBar3dOutlinesIt) {
  setcolor(YELLOW);
  setfillstyle(SOLID_FILL, BLUE);
  bar(30, 20, 10, 40);  // corners in either order
  EXPECT_EQ(pixelsOf(BLUE).size(), 21u * 21u);
  EXPECT_EQ(count(10, 20, 30, 40, BLUE), 21 * 21);
  EXPECT_EQ(pixelsOf(YELLOW).size(), 0u);
  bar3d(100, 100, 120, 110, 0, TOP_OFF);
  EXPECT_EQ(count(100, 100, 120, 110, YELLOW), 2 * 21 + 2 * 9);
  EXPECT_EQ(count(101, 101, 119, 109, BLUE), 19 * 9);
}

TEST_F(BgiShapesTest, FillpolyFillsByTheEvenOddRuleAndOutlinesThePolygon) {
  setcolor(WHITE);
  setfillstyle(SOLID_FILL, MAGENTA);
  const int triangle[] = {100, 100, 140, 100, 100, 140};
  fillpoly(3, triangle);
  EXPECT_EQ(getpixel(110, 110), MAGENTA);
  EXPECT_EQ(getpixel(130, 130), 0);  // beyond the long side
  EXPECT_EQ(getpixel(120, 120), WHITE);
  for (auto [x, y] : pixelsOf(MAGENTA)) EXPECT_LE((x - 100) + (y - 100), 40);
  // A five-pointed star drawn in one stroke: its middle is crossed twice and stays empty.
  cleardevice();
  const int star[] = {300, 100, 330, 190, 250, 135, 350, 135, 270, 190};
  fillpoly(5, star);
  EXPECT_EQ(getpixel(300, 150), 0);
  EXPECT_EQ(getpixel(300, 115), MAGENTA);
  EXPECT_EQ(getpixel(265, 137), MAGENTA);
}

TEST_F(BgiShapesTest, FloodfillStopsAtTheBorderColour) {
  setcolor(RED);
  line(0, 15, 639, 15);  // another colour crossing the area is filled over
  setcolor(WHITE);
  rectangle(10, 10, 20, 20);
  setfillstyle(SOLID_FILL, GREEN);
  floodfill(15, 12, WHITE);
  EXPECT_EQ(count(11, 11, 19, 19, GREEN), 81);
  EXPECT_EQ(count(10, 10, 20, 20, WHITE), 40);
  EXPECT_EQ(pixelsOf(GREEN).size(), 81u);
  EXPECT_EQ(getpixel(5, 15), RED);
}

TEST_F(BgiShapesTest, FloodfillLeaksThroughAGapInTheBorder) {
  setcolor(WHITE);
  rectangle(10, 10, 20, 20);
  putpixel(20, 15, BLACK);
  setfillstyle(SOLID_FILL, GREEN);
  floodfill(15, 15, WHITE);
  EXPECT_EQ(pixelsOf(GREEN).size(), 640u * 480u - 39u);
}

TEST_F(BgiShapesTest, FloodfillSpreadsOnlyLeftRightUpAndDownSoADiagonalLineHoldsIt) {
  setcolor(WHITE);
  line(0, 10, 10, 0);  // with the screen's edges, a triangle held by diagonal steps only
  setfillstyle(SOLID_FILL, BLUE);
  floodfill(1, 1, WHITE);
  Pixels expected;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x + y < 10; ++x) expected.insert({x, y});
  EXPECT_EQ(pixelsOf(BLUE), expected);
}

TEST_F(BgiShapesTest, FloodfillFromTheBorderColourOrOutsideTheViewportDoesNothing) {
  setcolor(WHITE);
  rectangle(10, 10, 20, 20);
  std::vector<std::uint8_t> before = snapshot();
  setfillstyle(SOLID_FILL, GREEN);
  floodfill(10, 10, WHITE);
  floodfill(-5, 700, WHITE);
  EXPECT_EQ(snapshot(), before);
  setviewport(0, 0, 100, 100, CLIP_ON);
  floodfill(50, 50, WHITE);  // outside the rectangle: the viewport holds the fill
  EXPECT_EQ(count(0, 0, 100, 100, GREEN), 101 * 101 - 121);
  EXPECT_EQ(getpixel(101, 50), 0);
}

// The 8x8 bits of each pattern, laid from the screen's top left corner: set bits in the
// fill colour, clear bits in the background colour.
TEST_F(BgiShapesTest, EachFillPatternHasItsEightByEightBits) {
  const struct {
    int pattern;
    unsigned char rows[8];
  } cases[] = {
      {EMPTY_FILL, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {SOLID_FILL, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {LINE_FILL, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}},
      {LTSLASH_FILL, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
      {SLASH_FILL, {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81}},
      {BKSLASH_FILL, {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81}},
      {LTBKSLASH_FILL, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
      {HATCH_FILL, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},
      {XHATCH_FILL, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
      {INTERLEAVE_FILL, {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}},
      {WIDE_DOT_FILL, {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}},
      {CLOSE_DOT_FILL, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},
  };
  setbkcolor(BLUE);
  for (const auto& c : cases) {
    cleardevice();
    setfillstyle(c.pattern, YELLOW);
    bar(3, 5, 26, 28);  // not on a multiple of 8: the pattern keeps to the screen's grid
    for (int y = 5; y <= 28; ++y)
      for (int x = 3; x <= 26; ++x) {
        bool set = (c.rows[y % 8] & (0x80 >> (x % 8))) != 0;
        ASSERT_EQ(getpixel(x, y), set ? YELLOW : BLUE) << "pattern " << c.pattern << " at " << x << "," << y;
      }
    fillsettingstype settings{};
    getfillsettings(&settings);
    EXPECT_EQ(settings.pattern, c.pattern);
    EXPECT_EQ(settings.color, YELLOW);
  }
}

TEST_F(BgiShapesTest, SetfillpatternFillsWithTheCallersBits) {
  const char rows[8] = {'\x81', 0x42, 0x00, 0x18, 0x18, 0x00, 0x42, '\x81'};
  setfillpattern(rows, LIGHTRED);
  bar(0, 0, 15, 15);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(getpixel(x, y), (static_cast<unsigned char>(rows[y % 8]) & (0x80 >> (x % 8))) ? LIGHTRED : BLACK);
  fillsettingstype settings{};
  getfillsettings(&settings);
  EXPECT_EQ(settings.pattern, USER_FILL);
  char back[8] = {};
  getfillpattern(back);
  EXPECT_EQ(std::string(back, 8), std::string(rows, 8));
  setfillstyle(SOLID_FILL, 1);
  setfillstyle(USER_FILL, GREEN);  // the last user pattern again
  bar(16, 0, 23, 7);
  EXPECT_EQ(getpixel(16, 0), GREEN);
  EXPECT_EQ(getpixel(17, 0), BLACK);
}

TEST_F(BgiShapesTest, BadFillStylesAndRadiiAreRefusedAndDrawNothing) {
  setfillstyle(13, RED);
  EXPECT_EQ(graphresult(), grError);
  setfillstyle(-1, RED);
  EXPECT_EQ(graphresult(), grError);
  fillsettingstype settings{};
  getfillsettings(&settings);
  EXPECT_EQ(settings.pattern, SOLID_FILL);
  std::vector<std::uint8_t> before = snapshot();
  circle(100, 100, -1);
  EXPECT_EQ(graphresult(), grError);
  fillellipse(100, 100, 40000, 10);
  EXPECT_EQ(graphresult(), grError);
  pieslice(100, 100, 0, 90, -5);
  EXPECT_EQ(graphresult(), grError);
  fillpoly(0, nullptr);
  EXPECT_EQ(graphresult(), grError);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BgiShapesTest, HugeShapesDrawTheirVisiblePartOnly) {
  setfillstyle(SOLID_FILL, RED);
  fillellipse(320, 240, 32767, 32767);
  EXPECT_EQ(pixelsOf(RED).size(), 640u * 480u);
  circle(320, 32767 + 240, 32767);  // its top passes through the middle of the screen
  EXPECT_EQ(getpixel(320, 240), WHITE);
  const int far[] = {-1000000000, -1000000000, 1000000000, -1000000000, 0, 1000000000};
  setfillstyle(SOLID_FILL, GREEN);
  fillpoly(3, far);
  EXPECT_EQ(getpixel(320, 240), GREEN);
  // Extreme values draw what is on the screen of them and nothing goes wrong.
  bar3d(10, 10, 20, 20, 2147483647, TOP_ON);
  bar3d(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, -2147483647 - 1, TOP_ON);
  arc(2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647, 32767);
  arccoordstype coords{};
  getarccoords(&coords);
  EXPECT_EQ(coords.x, 2147483647);
  EXPECT_GT(coords.xstart, 1 << 28);
  EXPECT_EQ(graphresult(), grOk);
}

}  // namespace
}  // namespace brivel
