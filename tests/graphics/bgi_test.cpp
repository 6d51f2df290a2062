#include <gtest/gtest.h>

#include <iostream>

#include <brivel/frame/platform/console_platform.h>
#include "graphics/font8x16.h"
#include "graphics_fixture.h"

namespace brivel {
namespace {

class BgiTest : public testing::HeadlessGraphicsTest {};

TEST_F(BgiTest, InitgraphDetectsTheVgaInItsHighMode) {
  int driver = 0, mode = 0;
  bgi::initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, 9);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(bgi::graphresult(), 0);
  EXPECT_TRUE(graphicsScreen().isOpen());
  EXPECT_FALSE(graphicsScreen().windowShown());  // no display in this test
}

TEST_F(BgiTest, FinishBoxIsOutlinedWhiteAndFilledBlackAtItsExactPixels) {
  enterGraphics();
  bgi::setbkcolor(1);
  bgi::cleardevice();  // a blue screen shows where the box ends
  bgi::setcolor(15);
  bgi::setfillstyle(1, 0);
  bgi::bar3d(248, 382, 390, 400, 0, 0);

  for (int x = 248; x <= 390; ++x) {
    EXPECT_EQ(bgi::getpixel(x, 382), 15) << x;
    EXPECT_EQ(bgi::getpixel(x, 400), 15) << x;
  }
  for (int y = 382; y <= 400; ++y) {
    EXPECT_EQ(bgi::getpixel(248, y), 15) << y;
    EXPECT_EQ(bgi::getpixel(390, y), 15) << y;
  }
  EXPECT_EQ(count(249, 383, 389, 399, 0), 141 * 17);
  // Nothing outside the box changed, and depth 0 drew no side.
  EXPECT_EQ(count(0, 0, 639, 479, 1), 640 * 480 - 143 * 19);
}

TEST_F(BgiTest, Bar3dWithDepthAndTopDrawsTheSideAndTheTop) {
  enterGraphics();
  bgi::setcolor(14);
  bgi::setfillstyle(1, 2);
  bgi::bar3d(100, 100, 200, 150, 8, 1);
  EXPECT_EQ(bgi::getpixel(150, 125), 2);  // filled inside
  EXPECT_EQ(bgi::getpixel(208, 130), 14); // the receding side, 8 right and 6 up
  EXPECT_EQ(bgi::getpixel(150, 94), 14);  // the top's back edge
  EXPECT_EQ(bgi::getpixel(104, 97), 14);  // the top's left slant
  bgi::bar3d(300, 100, 400, 150, 8, 0);
  EXPECT_EQ(bgi::getpixel(408, 130), 14);
  EXPECT_EQ(bgi::getpixel(350, 94), 0);   // no top
}

TEST_F(BgiTest, EmptyFillPatternFillsWithTheBackground) {
  enterGraphics();
  bgi::setbkcolor(3);
  bgi::setfillstyle(0, 12);
  bgi::bar3d(10, 10, 20, 20, 0, 0);
  EXPECT_EQ(bgi::getpixel(15, 15), 3);
}

TEST_F(BgiTest, SetbkcolorTakesEffectAtTheNextCleardevice) {
  enterGraphics();
  EXPECT_EQ(count(0, 0, 639, 479, 0), 640 * 480);
  bgi::setbkcolor(4);
  EXPECT_EQ(bgi::getpixel(320, 240), 0);
  bgi::cleardevice();
  EXPECT_EQ(count(0, 0, 639, 479, 4), 640 * 480);
  bgi::setbkcolor(16 + 5);  // only the palette index counts
  bgi::cleardevice();
  EXPECT_EQ(bgi::getpixel(639, 479), 5);
}

TEST_F(BgiTest, CallsOutsideGraphicsModeDrawNothingAndReportNoInit) {
  bgi::bar3d(0, 0, 10, 10, 0, 0);
  EXPECT_EQ(bgi::graphresult(), -1);
  EXPECT_EQ(bgi::graphresult(), 0);  // reading resets it
  EXPECT_EQ(bgi::getpixel(5, 5), 0);
  enterGraphics();
  EXPECT_EQ(bgi::getpixel(5, 5), 0);
}

TEST_F(BgiTest, ClippedAndReversedBarsStayOnTheScreen) {
  enterGraphics();
  bgi::setfillstyle(1, 9);
  bgi::bar3d(700, 500, 630, 470, 0, 0);  // corners swapped, partly off screen
  EXPECT_EQ(bgi::getpixel(635, 475), 9);
  EXPECT_EQ(bgi::getpixel(630, 470), 15);
  EXPECT_EQ(bgi::getpixel(-1, -1), 0);
  EXPECT_EQ(bgi::getpixel(640, 0), 0);
}

TEST_F(BgiTest, PauseMessageAtCell33Row25CoversPixels256To383By384To399) {
  enterGraphics();
  bgi::setcolor(15);
  bgi::setfillstyle(1, 0);
  bgi::bar3d(248, 382, 390, 400, 0, 0);
  consoleMoveCursor(33, 25);
  const std::string message = "Press any key...";
  consoleOut() << message << std::flush;

  // Every glyph is where its cell is, pixel for pixel.
  for (std::size_t i = 0; i < message.size(); ++i)
    for (int row = 0; row < 16; ++row)
      for (int bit = 0; bit < 8; ++bit) {
        bool set = FONT_8X16[static_cast<unsigned char>(message[i])][row] & (0x80 >> bit);
        ASSERT_EQ(bgi::getpixel(256 + static_cast<int>(i) * 8 + bit, 384 + row), set ? 7 : 0)
            << "character " << i << " row " << row << " bit " << bit;
      }
  // The text has ink, and none of it left the cells or touched the outline.
  EXPECT_GT(count(256, 384, 383, 399, 7), 100);
  EXPECT_EQ(count(0, 0, 639, 479, 7), count(256, 384, 383, 399, 7));
  EXPECT_EQ(count(248, 382, 390, 400, 15), 2 * 143 + 2 * 17);
  EXPECT_EQ(consoleColumn(), 49);
  EXPECT_EQ(consoleRow(), 25);
}

TEST_F(BgiTest, FontHoldsTheCp437BoxDrawingGlyphs) {
  // └ (192) has its vertical stroke in the upper half and its horizontal one to the right.
  const unsigned char* corner = FONT_8X16[192];
  const unsigned char* dash = FONT_8X16[196];
  int inked = 0;
  for (int row = 0; row < 16; ++row) inked += corner[row] != 0;
  EXPECT_GT(inked, 6);
  EXPECT_EQ(corner[0] & 0x18, 0x18);   // stroke at the middle columns from the top
  EXPECT_EQ(corner[15] & 0xFF, 0);     // nothing below the horizontal stroke
  int dashRows = 0;
  for (int row = 0; row < 16; ++row) dashRows += dash[row] == 0xFF;
  EXPECT_GE(dashRows, 1);
  EXPECT_EQ(FONT_8X16[' '][8], 0);
}

}  // namespace
}  // namespace brivel
