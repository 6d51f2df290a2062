// Text in the 8x8 and 8x16 fonts: the pixel rows of a few characters, sizes, the vertical
// direction, justification and the sizes textwidth and textheight report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/font8x16.h"
#include "graphics/font8x8.h"
#include "graphics_fixture.h"

namespace brivel {
namespace {

using namespace bgi;

class BgiTextTest : public testing::HeadlessGraphicsTest {
 protected:
  void SetUp() override {
    HeadlessGraphicsTest::SetUp();
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    setbkcolor(BLUE);
    cleardevice();
  }

  // The pixels a text should set, horizontal, with its top left at (left, top).
  static Pixels expectedText(const std::string& text, int left, int top, int size, bool console) {
    Pixels expected;
    int height = console ? 16 : 8;
    for (std::size_t i = 0; i < text.size(); ++i)
      for (int row = 0; row < height; ++row)
        for (int column = 0; column < 8; ++column) {
          unsigned char character = static_cast<unsigned char>(text[i]);
          unsigned char bits = console ? FONT_8X16[character][row] : FONT_8X8[character][row];
          if ((bits & (0x80 >> column)) == 0) continue;
          for (int dy = 0; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx)
              expected.insert({left + (static_cast<int>(i) * 8 + column) * size + dx, top + row * size + dy});
        }
    return expected;
  }
};

TEST_F(BgiTextTest, DefaultFontDrawsTheGlyphRowsOfEachCharacterOnlyWhereTheirBitsAreSet) {
  setcolor(YELLOW);
  outtextxy(100, 50, "Ag7");
  EXPECT_EQ(pixelsOf(YELLOW), expectedText("Ag7", 100, 50, 1, false));
  EXPECT_EQ(pixelsOf(BLUE).size(), 640u * 480u - pixelsOf(YELLOW).size());  // the rest untouched
}

TEST_F(BgiTextTest, TheEightByEightGlyphsLookLikeTheirCharacters) {
  // 'A' has a crossbar: a row with both outer strokes and the bar between them.
  int fullRows = 0;
  for (int row = 0; row < 8; ++row) fullRows += FONT_8X8['A'][row] != 0;
  EXPECT_GE(fullRows, 6);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(FONT_8X8[' '][row], 0);
  EXPECT_EQ(FONT_8X8[0xDB][0], 0xFF);  // full block
  EXPECT_EQ(FONT_8X8[0xDB][7], 0xFF);
  EXPECT_EQ(FONT_8X8[0xC4][0], 0);     // the box drawing dash is a line across the middle
  EXPECT_NE(FONT_8X8[0xC4][3] | FONT_8X8[0xC4][4], 0);
  // Every printable ASCII character but the space, and the CP437 pictures and Greek
  // letters the Latin font lacks, have ink.
  for (int character : {int{'!'}, int{'0'}, int{'Z'}, int{'z'}, int{'~'}, 0x03, 0x7F, 0xE0, 0xE4, 0xEB, 0x9F, 0xA9})
    EXPECT_NE(FONT_8X8[character][0] | FONT_8X8[character][1] | FONT_8X8[character][2] | FONT_8X8[character][3] |
                  FONT_8X8[character][4] | FONT_8X8[character][5] | FONT_8X8[character][6] | FONT_8X8[character][7],
              0)
        << character;
}

TEST_F(BgiTextTest, SizesScaleEachGlyphPixelToASquare) {
  for (int size : {1, 2, 3, 10}) {
    cleardevice();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
    outtextxy(5, 7, "Hi");
    EXPECT_EQ(pixelsOf(WHITE), expectedText("Hi", 5, 7, size, false)) << size;
    EXPECT_EQ(textwidth("Hi"), 16 * size);
    EXPECT_EQ(textheight("Hi"), 8 * size);
  }
}

TEST_F(BgiTextTest, ConsoleFontDrawsTheCp437EightBySixteenGlyphs) {
  settextstyle(CONSOLE_FONT, HORIZ_DIR, 2);
  EXPECT_EQ(graphresult(), grOk);
  setcolor(LIGHTGREEN);
  outtextxy(0, 0, "\xC0\xC4\xD9x");
  EXPECT_EQ(pixelsOf(LIGHTGREEN), expectedText("\xC0\xC4\xD9x", 0, 0, 2, true));
  EXPECT_EQ(textheight("x"), 32);
  EXPECT_EQ(textwidth("abc"), 48);
}

// Vertical text is the horizontal text turned a quarter to the left: it reads upwards.
TEST_F(BgiTextTest, VerticalTextReadsFromBottomToTop) {
  settextstyle(DEFAULT_FONT, VERT_DIR, 1);
  outtextxy(200, 100, "Ab");
  Pixels expected;
  for (auto [x, y] : expectedText("Ab", 0, 0, 1, false)) expected.insert({200 + y, 100 + 15 - x});
  EXPECT_EQ(pixelsOf(WHITE), expected);
  textsettingstype settings{};
  gettextsettings(&settings);
  EXPECT_EQ(settings.direction, VERT_DIR);
}

TEST_F(BgiTextTest, JustificationPlacesTheTextsBoxAroundThePoint) {
  const struct {
    int horiz, vert, left, top;
  } cases[] = {
      {LEFT_TEXT, TOP_TEXT, 300, 200},     {CENTER_TEXT, TOP_TEXT, 300 - 12, 200},
      {RIGHT_TEXT, TOP_TEXT, 300 - 23, 200}, {LEFT_TEXT, CENTER_TEXT, 300, 200 - 4},
      {LEFT_TEXT, BOTTOM_TEXT, 300, 200 - 7}, {RIGHT_TEXT, BOTTOM_TEXT, 300 - 23, 200 - 7},
  };
  for (const auto& c : cases) {
    cleardevice();
    settextjustify(c.horiz, c.vert);
    outtextxy(300, 200, "WMW");
    EXPECT_EQ(pixelsOf(WHITE), expectedText("WMW", c.left, c.top, 1, false)) << c.horiz << "," << c.vert;
  }
  settextjustify(3, TOP_TEXT);
  EXPECT_EQ(graphresult(), grError);
}

TEST_F(BgiTextTest, OuttextMovesThePositionPastHorizontalLeftJustifiedTextOnly) {
  moveto(10, 10);
  outtext("abc");
  EXPECT_EQ(getx(), 34);
  outtext("d");
  EXPECT_EQ(pixelsOf(WHITE), expectedText("abcd", 10, 10, 1, false));
  settextjustify(CENTER_TEXT, TOP_TEXT);
  outtext("e");
  EXPECT_EQ(getx(), 42);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  settextstyle(DEFAULT_FONT, VERT_DIR, 1);
  outtext("f");
  EXPECT_EQ(getx(), 42);
  EXPECT_EQ(gety(), 10);
}

TEST_F(BgiTextTest, StrokedFontsAreNotBuiltInAndTheEightByEightFontStandsIn) {
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
  EXPECT_EQ(graphresult(), grFontNotFound);
  textsettingstype settings{};
  gettextsettings(&settings);
  EXPECT_EQ(settings.font, DEFAULT_FONT);
  EXPECT_EQ(settings.charsize, 3);
  settextstyle(12, HORIZ_DIR, 1);
  EXPECT_EQ(graphresult(), grInvalidFontNum);
  settextstyle(DEFAULT_FONT, 2, 1);
  EXPECT_EQ(graphresult(), grError);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);  // 0 is taken as 1, more than 10 as 10
  EXPECT_EQ(textheight("x"), 8);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 99);
  EXPECT_EQ(textheight("x"), 80);
}

TEST_F(BgiTextTest, TextIsClippedAtTheViewport) {
  setviewport(100, 100, 110, 105, CLIP_ON);
  outtextxy(0, 0, "MMMM");
  for (auto [x, y] : pixelsOf(WHITE)) EXPECT_TRUE(x >= 100 && x <= 110 && y >= 100 && y <= 105) << x << "," << y;
  EXPECT_FALSE(pixelsOf(WHITE).empty());
  outtextxy(0, 0, nullptr);  // nothing, no crash
}

}  // namespace
}  // namespace brivel
