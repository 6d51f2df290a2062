// The finish in graphics mode: the pause in its box on the graphics screen, then text mode.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "frame/platform/console_device.h"
#include <brivel/frame/console_helpers.h>
#include <brivel/frame/platform/console_platform.h>
#include <brivel/frame/program_frame.h>
#include "graphics/graphics_fixture.h"

namespace brivel {
namespace {

// Takes a picture of the graphics screen when the pause reads its key: the box is on the
// screen only until the finish returns to text mode.
class PictureAtKeyDevice : public ScriptedDevice {
 public:
  int getKey() override {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) picture[y][x] = static_cast<unsigned char>(bgi::getpixel(x, y));
    pictured = true;
    return ScriptedDevice::getKey();
  }
  unsigned char picture[480][640] = {};
  bool pictured = false;
};

class GraphicsFinishTest : public testing::HeadlessGraphicsTest {
 protected:
  void SetUp() override {
    HeadlessGraphicsTest::SetUp();
    auto device = std::make_unique<PictureAtKeyDevice>();
    screen_ = device.get();
    installConsoleDevice(std::move(device));
    mouseAtStart = 0;
  }
  PictureAtKeyDevice& screen() { return *screen_; }
  int pixel(int x, int y) const { return screen_->picture[y][x]; }
  int countAtKey(int left, int top, int right, int bottom, int colour) const {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) n += pixel(x, y) == colour;
    return n;
  }

 private:
  PictureAtKeyDevice* screen_ = nullptr;
};

TEST_F(GraphicsFinishTest, ThePauseShowsInAWhiteOutlinedBlackBoxThenTextModeIsCleared) {
  std::cout << "text screen" << std::flush;
  enterGraphics();
  bgi::setbkcolor(1);
  bgi::cleardevice();  // blue, so that the box stands out
  screen().pressKey(' ', 600);
  EXPECT_EQ(runUntilExit([] { finishProgram(2); }), 2);
  ASSERT_TRUE(screen().pictured);

  for (int x = 248; x <= 390; ++x) {
    EXPECT_EQ(pixel(x, 382), 15) << x;
    EXPECT_EQ(pixel(x, 400), 15) << x;
  }
  for (int y = 382; y <= 400; ++y) {
    EXPECT_EQ(pixel(248, y), 15) << y;
    EXPECT_EQ(pixel(390, y), 15) << y;
  }
  // "Press any key..." covers pixels 256..383 across and 384..399 down; the rest of the
  // inside stays black.
  int inside = countAtKey(249, 383, 389, 399, 0);
  int message = 128 * 16 - countAtKey(256, 384, 383, 399, 0);
  EXPECT_GT(message, 100);
  EXPECT_EQ(inside + message, 141 * 17);
  EXPECT_EQ(countAtKey(0, 0, 639, 381, 1), 640 * 382);  // nothing drawn above the box

  // Back in text mode with the text screen cleared; the beep as in text mode.
  EXPECT_EQ(screen().screenText(), "");
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleRow(), 1);
  ASSERT_EQ(screen().tones().size(), 1u);
  EXPECT_EQ(screen().tones()[0].hertz, 1000);
  EXPECT_EQ(screen().tones()[0].stopMs - screen().tones()[0].startMs, 250);
}

TEST_F(GraphicsFinishTest, QuitLeavesGraphicsWithoutClearingTheTextScreen) {
  std::cout << "kept" << std::flush;
  enterGraphics();
  EXPECT_EQ(runUntilExit([] { quitProgram(); }), 0);
  EXPECT_EQ(consoleOverlay(), nullptr);
  EXPECT_EQ(screen().rowText(1), "kept");
  EXPECT_TRUE(screen().tones().empty());
}

TEST_F(GraphicsFinishTest, ClearScreenInGraphicsModeClearsTheGraphicsScreenOnly) {
  std::cout << "text stays" << std::flush;
  enterGraphics();
  bgi::setbkcolor(2);
  bgi::setfillstyle(1, 14);
  bgi::bar3d(0, 0, 639, 479, 0, 0);
  clearScreen();
  EXPECT_EQ(count(0, 0, 639, 479, 2), 640 * 480);
  EXPECT_EQ(screen().rowText(1), "text stays");
}

}  // namespace
}  // namespace brivel
