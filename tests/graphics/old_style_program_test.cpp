// An old-style BGI program compiles with the one include and draws the pixels expected of
// it, then waits for a key before it closes graphics mode.
#include <gtest/gtest.h>

#include <string>

#include "graphics/font8x8.h"
#include "graphics_fixture.h"

#define main oldStyleProgramMain
#include "old_style_program.inc"
#undef main

namespace brivel {
namespace {

class OldStyleProgramTest : public testing::HeadlessGraphicsTest {
 protected:
  static int shown(int x, int y) { return graphicsScreen().page(0).pixel(x, y); }
};

TEST_F(OldStyleProgramTest, DrawsItsPictureAndEndsAtTheKey) {
  device().pressKey('q', 1000);
  EXPECT_EQ(oldStyleProgramMain(), 0);
  EXPECT_EQ(device().keysLeft(), 0u);  // getch took the key
  EXPECT_FALSE(graphicsScreen().isOpen());
  // The picture stays in the framebuffer after closegraph.
  EXPECT_EQ(shown(0, 0), bgi::WHITE);
  EXPECT_EQ(shown(639, 479), bgi::WHITE);
  EXPECT_EQ(shown(0, 479), bgi::WHITE);
  EXPECT_EQ(shown(319, 139), bgi::YELLOW);  // the top of the circle around (319, 239)
  EXPECT_EQ(shown(419, 239), bgi::YELLOW);  // its right end
  EXPECT_EQ(shown(20, 300), bgi::LIGHTGREEN);
  EXPECT_EQ(shown(121, 330), bgi::BLACK);
  for (int y = 301; y <= 359; ++y)
    for (int x = 21; x <= 119; ++x) ASSERT_EQ(shown(x, y), bgi::BLUE) << x << "," << y;
  // "Hello" at size 2, each glyph pixel a 2x2 square.
  const std::string text = "Hello";
  for (std::size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column) {
        bool set = FONT_8X8[static_cast<unsigned char>(text[i])][row] & (0x80 >> column);
        int x = 20 + (static_cast<int>(i) * 8 + column) * 2, y = 100 + row * 2;
        ASSERT_EQ(shown(x, y) == bgi::LIGHTRED, set) << "character " << i << " row " << row << " column " << column;
      }
}

}  // namespace
}  // namespace brivel
