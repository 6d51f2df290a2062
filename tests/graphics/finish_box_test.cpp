// The program's finish and quit in graphics mode, on the scripted console without a
// window: the finish box is read back from the framebuffer after the program ended (the
// framebuffer keeps the last picture when graphics mode closes).
#include <gtest/gtest.h>

#include <iostream>

#include "frame/platform/console_device.h"
#include <brivel/frame/platform/console_platform.h>
#include <brivel/frame/program_frame.h>
#include "graphics/font8x16.h"
#include "graphics_fixture.h"

namespace brivel {
namespace {

class FinishBoxTest : public testing::HeadlessGraphicsTest {
 protected:
  static int lastPixel(int x, int y) { return graphicsScreen().framebuffer().pixel(x, y); }
};

TEST_F(FinishBoxTest, FinishShowsThePauseInTheBoxThenClearsTheTextScreen) {
  consoleOut() << "text before graphics" << std::flush;
  enterGraphics();
  bgi::setfillstyle(1, 4);
  bgi::bar3d(0, 0, 639, 479, 0, 0);  // a red screen, so the box's black is its own
  device().pressKey('k', 5000);      // typed after the pause began
  std::optional<int> code = runUntilExit([] { finishProgram(); });
  ASSERT_EQ(code, std::optional<int>(0));

  for (int x = 248; x <= 390; ++x) ASSERT_TRUE(lastPixel(x, 382) == 15 && lastPixel(x, 400) == 15) << x;
  for (int y = 382; y <= 400; ++y) ASSERT_TRUE(lastPixel(248, y) == 15 && lastPixel(390, y) == 15) << y;
  const std::string message = "Press any key...";
  for (int y = 383; y <= 399; ++y)
    for (int x = 249; x <= 389; ++x) {
      int expected = 0;
      int column = (x - 256) / 8;
      if (x >= 256 && x <= 383 && y >= 384) {
        unsigned char character = static_cast<unsigned char>(message[static_cast<std::size_t>(column)]);
        if (FONT_8X16[character][y - 384] & (0x80 >> ((x - 256) % 8))) expected = 7;
      }
      ASSERT_EQ(lastPixel(x, y), expected) << x << ", " << y;
    }
  EXPECT_EQ(lastPixel(247, 390), 4);  // outside the box the screen is untouched
  EXPECT_EQ(lastPixel(391, 390), 4);

  ASSERT_EQ(device().tones().size(), 1u);
  EXPECT_EQ(device().tones()[0].hertz, 1000);
  EXPECT_EQ(device().tones()[0].stopMs - device().tones()[0].startMs, 250);
  EXPECT_EQ(device().screenText(), "");  // back in text mode, the text screen cleared
  EXPECT_EQ(consoleOverlay(), nullptr);
  EXPECT_FALSE(graphicsScreen().isOpen());
  EXPECT_EQ(device().keysLeft(), 0u);
}

// Whatever the program's drawing left (a hidden active page, a small viewport, XOR lines,
// a dashed style), the box is drawn whole, on the page shown.
TEST_F(FinishBoxTest, TheBoxIsDrawnWholeOnTheShownPageWhateverTheDrawingLeft) {
  enterGraphics();
  bgi::setactivepage(1);
  bgi::setviewport(10, 10, 100, 100, 1);
  bgi::setwritemode(bgi::XOR_PUT);
  bgi::setlinestyle(bgi::DASHED_LINE, 0, bgi::NORM_WIDTH);
  device().pressKey('k', 5000);
  ASSERT_EQ(runUntilExit([] { finishProgram(); }), std::optional<int>(0));
  const Framebuffer& shown = graphicsScreen().page(graphicsScreen().visualPage());
  auto at = [&shown](int x, int y) { return shown.pixel(x, y); };
  for (int x = 248; x <= 390; ++x) ASSERT_TRUE(at(x, 382) == 15 && at(x, 400) == 15) << x;
  for (int y = 382; y <= 400; ++y) ASSERT_TRUE(at(248, y) == 15 && at(390, y) == 15) << y;
}

TEST_F(FinishBoxTest, QuitInGraphicsModeClosesGraphicsAndLeavesTheTextScreen) {
  consoleOut() << "text before graphics" << std::flush;
  enterGraphics();
  consoleOut() << "graphics text" << std::flush;
  std::optional<int> code = runUntilExit([] { quitProgram(3); });
  ASSERT_EQ(code, std::optional<int>(3));
  EXPECT_EQ(device().screenText(), "text before graphics");
  EXPECT_TRUE(device().tones().empty());
  EXPECT_EQ(consoleOverlay(), nullptr);
  EXPECT_FALSE(graphicsScreen().isOpen());
}

}  // namespace
}  // namespace brivel
