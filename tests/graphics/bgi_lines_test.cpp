// Pixels, the graphics position, lines, line styles and the XOR write mode, pixel for pixel
// on the headless framebuffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_fixture.h"

namespace brivel {
namespace {

using namespace bgi;

// Starts graphics anew before each test, after the base fixture's own set-up, so that a colour,
// line style or write mode left by one test does not reach the next. The tests rely on the
// defaults this gives, such as white solid lines in copy mode.
class BgiLinesTest : public testing::HeadlessGraphicsTest {
 protected:
  void SetUp() override {
    HeadlessGraphicsTest::SetUp();
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
  }
};

// Every pixel of short lines from (10, 10) into each octant, worked out by hand: along the
// longer axis a pixel a step, across it the nearest row or column, halves rounded up.
TEST_F(BgiLinesTest, ShortLinesInEveryOctantHaveExactlyTheirPixels) {
  const struct {
    int x1, y1;
    Pixels expected;
  } cases[] = {
      {15, 12, {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}, {15, 12}}},
      {15, 8, {{10, 10}, {11, 10}, {12, 9}, {13, 9}, {14, 8}, {15, 8}}},
      {5, 8, {{5, 8}, {6, 8}, {7, 9}, {8, 9}, {9, 10}, {10, 10}}},
      {5, 12, {{5, 12}, {6, 12}, {7, 11}, {8, 11}, {9, 10}, {10, 10}}},
      {12, 15, {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {12, 14}, {12, 15}}},
      {8, 15, {{10, 10}, {10, 11}, {9, 12}, {9, 13}, {8, 14}, {8, 15}}},
      {12, 5, {{12, 5}, {12, 6}, {11, 7}, {11, 8}, {10, 9}, {10, 10}}},
      {8, 5, {{8, 5}, {8, 6}, {9, 7}, {9, 8}, {10, 9}, {10, 10}}},
      {13, 13, {{10, 10}, {11, 11}, {12, 12}, {13, 13}}},
      {13, 10, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
      {10, 7, {{10, 7}, {10, 8}, {10, 9}, {10, 10}}},
      {10, 10, {{10, 10}}},
      {12, 11, {{10, 10}, {11, 11}, {12, 11}}},  // an exact half rounds towards +y
  };
  for (const auto& c : cases) {
    // Both directions must give the same set of pixels, so a half has to be rounded by its place
    // on the screen and not by the direction of drawing. For (12, 11) the middle column lies at y
    // = 10.5 and is row 11 from either end.
    for (bool reversed : {false, true}) {
      cleardevice();
      setcolor(WHITE);
      if (reversed) line(c.x1, c.y1, 10, 10);
      else line(10, 10, c.x1, c.y1);
      EXPECT_EQ(pixelsOf(WHITE), c.expected) << "to " << c.x1 << "," << c.y1 << (reversed ? " reversed" : "");
    }
  }
}

TEST_F(BgiLinesTest, LinesFarOffTheScreenDrawOnlyTheirVisiblePartAndReturnAtOnce) {
  setcolor(YELLOW);
  // The ends are 4,000,000,000 apart, more than a 32-bit int can hold, so the length needs wider
  // arithmetic. Walking the line pixel by pixel from its far end would also take far too long.
  line(-2000000000, 240, 2000000000, 240);
  EXPECT_EQ(pixelsOf(YELLOW).size(), 640u);
  EXPECT_EQ(count(0, 240, 639, 240, YELLOW), 640);
  cleardevice();
  line(-1000000000, -1000000000, 1000000000, 1000000000);  // the diagonal through (0, 0)
  // The diagonal leaves the screen at the bottom row, 479, and so shows 480 pixels rather than
  // 640.
  EXPECT_EQ(pixelsOf(YELLOW).size(), 480u);
  EXPECT_EQ(getpixel(479, 479), YELLOW);
  EXPECT_EQ(getpixel(480, 480), 0);
}

TEST_F(BgiLinesTest, PutpixelAndGetpixelMeetAtTheSamePixelAndIgnoreHighColourBits) {
  putpixel(3, 4, LIGHTRED);
  // Only the low four bits of a colour count: 16 + BLUE is 17, and 17 & 15 is 1, which is BLUE.
  putpixel(639, 479, 16 + BLUE);
  putpixel(640, 0, WHITE);
  putpixel(-1, 5, WHITE);
  EXPECT_EQ(getpixel(3, 4), LIGHTRED);
  EXPECT_EQ(getpixel(639, 479), BLUE);
  EXPECT_EQ(pixelsOf(WHITE).size(), 0u);
  EXPECT_EQ(getpixel(640, 0), 0);
}

TEST_F(BgiLinesTest, LinetoAndLinerelMoveTheGraphicsPositionAndLineLeavesIt) {
  moveto(10, 20);
  EXPECT_EQ(getx(), 10);
  EXPECT_EQ(gety(), 20);
  lineto(30, 20);
  EXPECT_EQ(getx(), 30);
  // A relative line starts at the current position: (30, 20) plus (0, 10) ends at (30, 30), and
  // moverel then steps back to (25, 25) without drawing.
  linerel(0, 10);
  EXPECT_EQ(gety(), 30);
  moverel(-5, -5);
  EXPECT_EQ(getx(), 25);
  EXPECT_EQ(gety(), 25);
  line(0, 0, 100, 100);
  EXPECT_EQ(getx(), 25);
  // Both ends of a line are drawn, so x from 10 to 30 is 21 pixels. The corner (30, 20) belongs to
  // both lines and is in both counts.
  EXPECT_EQ(count(10, 20, 30, 20, WHITE), 21);
  EXPECT_EQ(count(30, 20, 30, 30, WHITE), 11);
  cleardevice();
  // Clearing the screen also takes the graphics position back to the origin.
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
}

// Each style's 16-pixel pattern along a horizontal line, from its left end, twice over.
TEST_F(BgiLinesTest, LineStylesRepeatTheirSixteenPixelPatternFromTheLeftEnd) {
  // The user pattern matters only for USERBIT_LINE; its highest bit is the leftmost pixel. 0x8001
  // reads the same both ways, so it is 0xA5F0, 1010 0101 1111 0000, that shows the order.
  const struct {
    int style;
    unsigned user;
    const char* pattern;
  } cases[] = {
      {SOLID_LINE, 0, "1111111111111111"},   {DOTTED_LINE, 0, "1100110011001100"},
      {CENTER_LINE, 0, "1111111100011000"},  {DASHED_LINE, 0, "1111100011111000"},
      {USERBIT_LINE, 0x8001, "1000000000000001"}, {USERBIT_LINE, 0xA5F0, "1010010111110000"},
  };
  for (const auto& c : cases) {
    cleardevice();
    setlinestyle(c.style, c.user, NORM_WIDTH);
    ASSERT_EQ(graphresult(), grOk);
    line(100, 50, 131, 50);
    std::string seen;
    for (int x = 100; x <= 131; ++x) seen += getpixel(x, 50) == WHITE ? '1' : '0';
    EXPECT_EQ(seen, std::string(c.pattern) + c.pattern) << c.style;
    linesettingstype settings{};
    getlinesettings(&settings);
    EXPECT_EQ(settings.linestyle, c.style);
    EXPECT_EQ(settings.thickness, NORM_WIDTH);
  }
}

TEST_F(BgiLinesTest, ThickLinesAreThreePixelsAcrossTheirMainAxisWithSquareEnds) {
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  // Eleven columns by three rows, 9 to 11, make 33 pixels. The thickness adds nothing beyond x =
  // 10 and x = 20.
  line(10, 10, 20, 10);
  EXPECT_EQ(pixelsOf(WHITE).size(), 33u);
  EXPECT_EQ(count(10, 9, 20, 11, WHITE), 33);
  cleardevice();
  line(50, 10, 50, 20);
  EXPECT_EQ(count(49, 10, 51, 20, WHITE), 33);
  EXPECT_EQ(pixelsOf(WHITE).size(), 33u);
  cleardevice();
  line(100, 100, 110, 105);  // mostly along x: widened up and down
  for (auto [x, y] : pixelsOf(WHITE)) EXPECT_TRUE(x >= 100 && x <= 110) << x;
  // A sloping line is widened straight up and down too, so each of its 11 columns holds three
  // pixels, again 33.
  EXPECT_EQ(pixelsOf(WHITE).size(), 33u);
}

TEST_F(BgiLinesTest, BadLineStylesAndWriteModesAreRefusedAndChangeNothing) {
  // A valid setting other than the default, so that a refused call which fell back to the defaults
  // would show up as well as one which took the bad value.
  setlinestyle(DOTTED_LINE, 0, THICK_WIDTH);
  const struct {
    int style, thickness;
  } bad[] = {{5, NORM_WIDTH}, {-1, NORM_WIDTH}, {SOLID_LINE, 2}, {SOLID_LINE, 0}};
  for (const auto& c : bad) {
    setlinestyle(c.style, 0, c.thickness);
    EXPECT_EQ(graphresult(), grError);
    linesettingstype settings{};
    getlinesettings(&settings);
    EXPECT_EQ(settings.linestyle, DOTTED_LINE);
    EXPECT_EQ(settings.thickness, THICK_WIDTH);
  }
  // OR_PUT is a valid operation for putimage, but lines take only copy and XOR.
  setwritemode(OR_PUT);
  EXPECT_EQ(graphresult(), grError);
}

// XOR lines: a figure whose lines meet XORs each of its pixels once, so the corners show
// the XOR too, and drawing the same figure again restores every pixel.
TEST_F(BgiLinesTest, XorDrawingTwiceLeavesTheScreenAsItWas) {
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 320, 479);
  setfillstyle(INTERLEAVE_FILL, RED);
  bar(321, 0, 639, 479);
  std::vector<std::uint8_t> before = snapshot();
  // The first point comes back as the fourth, and the figure then goes on to (420, 300), so three
  // edges meet at (300, 100). That pixel must still be XORed once for the whole figure.
  const int polygon[] = {300, 100, 400, 120, 350, 220, 300, 100, 420, 300};
  auto drawFigures = [&] {
    setcolor(LIGHTGREEN);
    rectangle(250, 50, 390, 200);
    line(0, 0, 639, 479);
    moveto(600, 10);
    lineto(20, 470);
    linerel(100, -3);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    drawpoly(5, polygon);
    setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
    line(10, 300, 630, 310);
    // Puts the solid line back, because the second run must begin with the same style as the
    // first: a dashed rectangle would not cancel a solid one.
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  };
  setwritemode(XOR_PUT);
  drawFigures();
  // XORed by both edges, the corner would be plain BLUE again.
  EXPECT_EQ(getpixel(250, 50), BLUE ^ LIGHTGREEN);  // a corner, XORed once
  EXPECT_EQ(getpixel(390, 200), BLACK ^ LIGHTGREEN);  // on a clear bit of the pattern
  // Guards the last check, which would also pass if nothing had been drawn at all.
  EXPECT_NE(snapshot(), before);
  drawFigures();
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BgiLinesTest, CopyModeLinesReplaceThePixelsUnderThem) {
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 100, 100);
  setcolor(YELLOW);
  setwritemode(COPY_PUT);
  rectangle(10, 10, 20, 20);
  EXPECT_EQ(getpixel(10, 10), YELLOW);
  EXPECT_EQ(getpixel(15, 15), BLUE);
  // The outline of an 11 by 11 square: 4 * 11 edge pixels less the 4 corners counted twice.
  EXPECT_EQ(count(10, 10, 20, 20, YELLOW), 40);
}

TEST_F(BgiLinesTest, DrawpolyDrawsOpenUnlessTheFirstPointIsRepeated) {
  const int open[] = {10, 10, 20, 10, 20, 20};
  drawpoly(3, open);
  EXPECT_EQ(getpixel(15, 10), WHITE);
  EXPECT_EQ(getpixel(20, 15), WHITE);
  EXPECT_EQ(getpixel(15, 15), 0);  // no closing edge from (20, 20) back to (10, 10)
  const int closed[] = {110, 10, 120, 10, 120, 20, 110, 10};
  drawpoly(4, closed);
  // The fourth point repeats the first, so the last edge runs from (120, 20) to (110, 10) and
  // passes through (115, 15).
  EXPECT_EQ(getpixel(115, 15), WHITE);
  drawpoly(0, closed);
  EXPECT_EQ(graphresult(), grError);
  drawpoly(3, nullptr);
  EXPECT_EQ(graphresult(), grError);
}

}  // namespace
}  // namespace brivel
