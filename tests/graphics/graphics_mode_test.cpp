/*
 * Checks the switch between text and graphics mode at two levels. enterGraphics() and
 * leaveGraphics() keep the flag that inGraphicsMode() returns, while initGraphics() and
 * closeGraphics() open and close the screen without touching it. A coloured square drawn between
 * two calls shows whether the later one cleared the screen. The fixture closes graphics and zeroes
 * the flag after each test, so the next one starts in text mode.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "frame/platform/console_device.h"
#include <brivel/frame/platform/console_platform.h>
#include "graphics_fixture.h"

namespace brivel {
namespace {

class GraphicsModeTest : public testing::HeadlessGraphicsTest {
 protected:
  // Pixel (15, 15) lies inside the bar, so it takes the fill colour 13 whatever colour the outline
  // has.
  void markScreen() { bgi::setfillstyle(1, 13), bgi::bar3d(10, 10, 20, 20, 0, 0); }
  bool screenMarked() { return bgi::getpixel(15, 15) == 13; }
};

TEST_F(GraphicsModeTest, TextModeAtLoad) {
  EXPECT_EQ(inGraphicsMode(), 0);
  EXPECT_EQ(graphicsActive, 0);
  EXPECT_EQ(consoleOverlay(), nullptr);
}

TEST_F(GraphicsModeTest, EnterStartsWithABlackClearedScreenAndSetsTheFlag) {
  enterGraphics();
  EXPECT_EQ(inGraphicsMode(), 1);
  EXPECT_NE(consoleOverlay(), nullptr);
  EXPECT_EQ(count(0, 0, 639, 479, 0), 640 * 480);
}

TEST_F(GraphicsModeTest, EnterTwiceStartsOnceAndClearsOnce) {
  enterGraphics();
  markScreen();
  consoleMoveCursor(5, 7);
  enterGraphics();
  EXPECT_TRUE(screenMarked());
  // A second start would also have moved the cursor from where it was put.
  EXPECT_EQ(consoleColumn(), 5);
  EXPECT_EQ(consoleRow(), 7);
  EXPECT_EQ(inGraphicsMode(), 1);
}

TEST_F(GraphicsModeTest, LeaveClosesGraphicsAndClearsTheTextScreen) {
  consoleOut() << "text before" << std::flush;
  enterGraphics();
  consoleOut() << "on the graphics screen" << std::flush;
  EXPECT_EQ(device().rowText(1), "text before");  // graphics text does not reach the device
  leaveGraphics();
  EXPECT_EQ(inGraphicsMode(), 0);
  EXPECT_EQ(consoleOverlay(), nullptr);
  EXPECT_FALSE(graphicsScreen().isOpen());
  EXPECT_EQ(device().screenText(), "");
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleRow(), 1);
}

TEST_F(GraphicsModeTest, LeaveInTextModeLeavesTheTextScreenAsItWas) {
  consoleOut() << "keep me" << std::flush;
  leaveGraphics();
  EXPECT_EQ(device().rowText(1), "keep me");
  // "keep me" is seven characters long, so the cursor still stands in column 8.
  EXPECT_EQ(consoleColumn(), 8);
  EXPECT_EQ(inGraphicsMode(), 0);
}

TEST_F(GraphicsModeTest, EnterLeaveEnterStartsTwiceAndEndsWithTheFlagSet) {
  enterGraphics();
  markScreen();
  leaveGraphics();
  enterGraphics();
  EXPECT_FALSE(screenMarked());  // the second start cleared the screen again
  EXPECT_EQ(inGraphicsMode(), 1);
  EXPECT_TRUE(graphicsScreen().isOpen());
}

TEST_F(GraphicsModeTest, RawStepsLeaveTheFlagAlone) {
  initGraphics();
  EXPECT_EQ(inGraphicsMode(), 0);
  EXPECT_TRUE(graphicsScreen().isOpen());
  closeGraphics();
  EXPECT_FALSE(graphicsScreen().isOpen());
  enterGraphics();
  closeGraphics();  // as the program's finish does: graphics closed, flag still 1
  // The flag can therefore be 1 while no graphics screen is open; isOpen() is what tells whether
  // there is one.
  EXPECT_EQ(inGraphicsMode(), 1);
  EXPECT_EQ(consoleOverlay(), nullptr);
}

TEST_F(GraphicsModeTest, WithoutADisplayTheFlagIsStillSetAndDrawingWorks) {
  setenv("SDL_VIDEODRIVER", "", 1);
  enterGraphics();
  EXPECT_EQ(inGraphicsMode(), 1);
  EXPECT_FALSE(graphicsScreen().windowShown());
  markScreen();
  EXPECT_TRUE(screenMarked());
}

}  // namespace
}  // namespace brivel
