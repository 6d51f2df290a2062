// The screen and its state: sizes, the viewport and its clipping, the palette, the two
// pages, images with each operation, the mode calls and the error results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_fixture.h"

namespace brivel {
namespace {

using namespace bgi;

// Starts graphics anew for each test, with the default palette, viewport and pages. drawStripes
// paints a picture whose colours can be worked out from the coordinates, so a test can compute the
// expected pixels instead of storing them.
class BgiScreenTest : public testing::HeadlessGraphicsTest {
 protected:
  void SetUp() override {
    HeadlessGraphicsTest::SetUp();
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
  }

  // A picture with every colour in it, so each operation's result differs from its inputs.
  static void drawStripes(int left, int top, int width, int height, int shift) {
    // The colour goes up by 1 per column and 3 per row and wraps at 16. With shift 5, the pixel at
    // x = 2, y = 4 is (2 + 12 + 5) & 15 = 3. A different shift gives a picture that differs at
    // every pixel, unless the shifts are a multiple of 16 apart.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) putpixel(left + x, top + y, (x + 3 * y + shift) & 15);
  }
};

TEST_F(BgiScreenTest, ScreenIs640By480In16ColoursWithSquarePixels) {
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  EXPECT_EQ(getmaxcolor(), 15);
  int xasp = 0, yasp = 0;
  getaspectratio(&xasp, &yasp);
  EXPECT_EQ(xasp, yasp);
  EXPECT_EQ(getgraphmode(), VGAHI);
}

TEST_F(BgiScreenTest, DetectionAndTheModeNamesTellOfTheOneMode) {
  // The mode starts as one that is not expected back, so the check proves that detectgraph wrote
  // it.
  int driver = DETECT, mode = VGALO;
  detectgraph(&driver, &mode);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHI);
  EXPECT_EQ(getmaxmode(), VGAHI);
  EXPECT_EQ(std::string(getdrivername()), "EGAVGA");
  EXPECT_EQ(std::string(getmodename(VGAHI)), "640 x 480 VGA");
  EXPECT_EQ(std::string(getmodename(3)), "Invalid mode");
}

TEST_F(BgiScreenTest, GraphdefaultsResetsEverySettingButKeepsThePixels) {
  // The red square is drawn first, while viewport and screen coordinates are still the same. Each
  // setting after it gets a value other than its default, so that one left out of the reset is
  // noticed.
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 9, 9);
  setviewport(10, 10, 100, 100, CLIP_ON);
  setcolor(GREEN);
  setlinestyle(DOTTED_LINE, 0, THICK_WIDTH);
  setwritemode(XOR_PUT);
  settextstyle(CONSOLE_FONT, VERT_DIR, 3);
  setpalette(RED, EGA_WHITE);
  moveto(5, 6);
  graphdefaults();
  viewporttype view{};
  getviewsettings(&view);
  EXPECT_EQ(view.left, 0);
  EXPECT_EQ(view.right, 639);
  EXPECT_EQ(getcolor(), WHITE);
  EXPECT_EQ(getx(), 0);
  linesettingstype line{};
  getlinesettings(&line);
  EXPECT_EQ(line.linestyle, SOLID_LINE);
  EXPECT_EQ(line.thickness, NORM_WIDTH);
  textsettingstype text{};
  gettextsettings(&text);
  EXPECT_EQ(text.font, DEFAULT_FONT);
  EXPECT_EQ(text.charsize, 1);
  palettetype palette{};
  getpalette(&palette);
  EXPECT_EQ(palette.colors[RED], EGA_RED);
  // getpixel gives the colour index, which neither the palette change nor the reset touches.
  EXPECT_EQ(getpixel(5, 5), RED);
  // In XOR mode the second rectangle would cancel the first and leave 0 at the corner.
  rectangle(20, 20, 30, 30);  // copy mode again: drawn, not XORed away
  rectangle(20, 20, 30, 30);
  EXPECT_EQ(getpixel(20, 20), WHITE);
}

TEST_F(BgiScreenTest, EveryDriverAskedForGetsTheVgaHighMode) {
  for (int asked : {DETECT, CGA, EGA, VGA, IBM8514}) {
    // Both variables are inputs and outputs: whatever driver, mode and path go in, VGA and VGAHI
    // come back. The calls follow each other without closegraph, so initgraph must also work while
    // graphics is already open.
    int driver = asked, mode = VGALO;
    initgraph(&driver, &mode, "C:\\TC\\BGI");
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHI);
    EXPECT_EQ(graphresult(), grOk);
  }
}

// The viewport moves the origin and, clipping, keeps a bar bigger than itself inside: each
// edge of a viewport in the middle of the screen.
TEST_F(BgiScreenTest, ViewportClipsAtEachEdge) {
  setviewport(100, 50, 199, 149, CLIP_ON);
  setfillstyle(SOLID_FILL, RED);
  const struct {
    int left, top, right, bottom;       // the bar, in viewport coordinates
    int seenLeft, seenTop, seenRight, seenBottom;  // what shows, in screen coordinates
  } cases[] = {
      {-20, 10, 10, 20, 100, 60, 110, 70},    // past the left edge
      {90, 10, 130, 20, 190, 60, 199, 70},    // past the right edge
      {10, -30, 20, 5, 110, 50, 120, 55},     // past the top
      {10, 95, 20, 300, 110, 145, 120, 149},  // past the bottom
      {-500, -500, 500, 500, 100, 50, 199, 149},
  };
  // In the first case the bar's columns -20 to 10 become 80 to 110 on the screen, and clipping
  // leaves 100 to 110. Rows 10 to 20 become 60 to 70, so 11 * 11 = 121 pixels show. The count over
  // the whole screen must give the same number, which proves that nothing was drawn outside the
  // viewport.
  for (const auto& c : cases) {
    cleardevice();
    bar(c.left, c.top, c.right, c.bottom);
    int expected = (c.seenRight - c.seenLeft + 1) * (c.seenBottom - c.seenTop + 1);
    EXPECT_EQ(count(c.seenLeft, c.seenTop, c.seenRight, c.seenBottom, RED), expected) << c.left << "," << c.top;
    EXPECT_EQ(static_cast<int>(pixelsOf(RED).size()), expected) << c.left << "," << c.top;
  }
  cleardevice();
  line(-100, 20, 1000, 20);
  // Row 20 of the viewport is screen row 50 + 20 = 70, and the line fills it from edge to edge.
  EXPECT_EQ(pixelsOf(WHITE), [] {
    Pixels row;
    for (int x = 100; x <= 199; ++x) row.insert({x, 70});
    return row;
  }());
  putpixel(0, 0, GREEN);
  EXPECT_EQ(getpixel(0, 0), GREEN);
  // putpixel and getpixel count from the viewport's corner, while the framebuffer takes screen
  // coordinates, so (0, 0) here is (100, 50) there.
  EXPECT_EQ(graphicsScreen().framebuffer().pixel(100, 50), GREEN);
}

TEST_F(BgiScreenTest, ViewportWithoutClippingMovesTheOriginOnly) {
  setviewport(100, 50, 199, 149, CLIP_OFF);
  setfillstyle(SOLID_FILL, RED);
  bar(-20, -20, 200, 10);
  // With the origin at (100, 50), the bar from (-20, -20) to (200, 10) covers columns 80 to 300
  // and rows 30 to 60. That is 221 * 31 pixels, well past the viewport's own edges.
  EXPECT_EQ(count(80, 30, 300, 60, RED), 221 * 31);
  viewporttype view{};
  getviewsettings(&view);
  EXPECT_EQ(view.left, 100);
  EXPECT_EQ(view.bottom, 149);
  EXPECT_EQ(view.clip, 0);
}

TEST_F(BgiScreenTest, ClearviewportClearsOnlyTheViewportAndGoesToItsOrigin) {
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 639, 479);
  setbkcolor(CYAN);
  setviewport(10, 20, 29, 39, CLIP_ON);
  moveto(5, 5);
  clearviewport();
  // The viewport is 20 by 20 pixels. Clearing writes the background colour's index into them, and
  // the second count shows that the red around them stayed.
  EXPECT_EQ(count(10, 20, 29, 39, CYAN), 400);
  EXPECT_EQ(static_cast<int>(pixelsOf(CYAN).size()), 400);
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
}

TEST_F(BgiScreenTest, ViewportsNotOnTheScreenAreRefused) {
  const struct {
    // In turn: left of the screen, one column too wide, one row too low, left beyond right, and
    // top beyond bottom.
    int left, top, right, bottom;
  } bad[] = {{-1, 0, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 480}, {20, 0, 10, 10}, {0, 20, 10, 10}};
  for (const auto& c : bad) {
    setviewport(c.left, c.top, c.right, c.bottom, CLIP_ON);
    EXPECT_EQ(graphresult(), grError) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    viewporttype view{};
    getviewsettings(&view);
    // None of the refused viewports has its right edge at 639, so this shows that the full screen
    // is still set.
    EXPECT_EQ(view.right, 639);
  }
}

TEST_F(BgiScreenTest, PaletteChangesTheColoursButNotTheIndices) {
  palettetype palette{};
  getpalette(&palette);
  EXPECT_EQ(palette.size, 16);
  // The palette maps each of the 16 colour indices to an EGA colour from 0 to 63. The two numbers
  // are not the same: index 6 maps to 20, and indices 8 to 15 map to 56 to 63.
  const signed char defaults[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(palette.colors[i], defaults[i]) << i;
  // The default palette's EGA colours are the VGA's 16 colours.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(egaColour(defaults[i]), VGA_PALETTE[i]) << i;

  putpixel(1, 1, RED);
  setpalette(RED, EGA_YELLOW);
  EXPECT_EQ(getpixel(1, 1), RED);
  getpalette(&palette);
  EXPECT_EQ(palette.colors[RED], EGA_YELLOW);

  palettetype some{};
  some.size = 16;
  // An entry of -1 means keep the present colour, so only BLUE is changed here.
  for (int i = 0; i < 16; ++i) some.colors[i] = -1;
  some.colors[BLUE] = EGA_WHITE;
  setallpalette(&some);
  getpalette(&palette);
  EXPECT_EQ(palette.colors[BLUE], EGA_WHITE);
  EXPECT_EQ(palette.colors[RED], EGA_YELLOW);  // -1 kept it
  // The default palette is separate from the current one and does not follow its changes.
  EXPECT_EQ(getdefaultpalette()->colors[RED], EGA_RED);
  EXPECT_EQ(getpalettesize(), 16);

  // Indices run from 0 to 15 and colours from 0 to 63, so each of these calls is just one past the
  // end.
  setpalette(16, 1);
  EXPECT_EQ(graphresult(), grError);
  setpalette(1, 64);
  EXPECT_EQ(graphresult(), grError);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  getpalette(&palette);
  EXPECT_EQ(palette.colors[RED], EGA_RED);  // a new start has the default palette
}

TEST_F(BgiScreenTest, SetrgbpaletteChangesTheColourOfEveryIndexMappedToThatRegister) {
  GraphicsScreen& screen = graphicsScreen();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(screen.colourOf(i), VGA_PALETTE[i]) << i;
  // A colour is found in two steps, from index to register and from register to RGB. The
  // components have six bits and are scaled to eight: 63 becomes 255, or FF, and 32 becomes 130,
  // or 82.
  setrgbpalette(EGA_BROWN, 63, 32, 0);  // the register brown (index 6) is mapped to
  EXPECT_EQ(screen.colourOf(BROWN), 0xFF8200u);
  setpalette(RED, EGA_BROWN);  // red now names the same register
  EXPECT_EQ(screen.colourOf(RED), 0xFF8200u);
  // 65 keeps its low six bits, which is 1, and that scales to 04.
  setrgbpalette(EGA_WHITE, 64 + 1, 0, 0);  // only six bits count
  EXPECT_EQ(screen.colourOf(WHITE), 0x040000u);
  setrgbpalette(64, 0, 0, 0);
  EXPECT_EQ(graphresult(), grError);
  graphdefaults();
  // The reset restores the registers as well as the palette; otherwise brown would map to the
  // right register and still show the changed colour.
  EXPECT_EQ(screen.colourOf(BROWN), VGA_PALETTE[BROWN]);
}

TEST_F(BgiScreenTest, DrawingGoesToTheActivePageAndTheVisualPageIsUntouched) {
  // Only the active page changes, so drawing is now hidden while page 0 stays on view.
  setactivepage(1);
  setfillstyle(SOLID_FILL, GREEN);
  bar(0, 0, 9, 9);
  EXPECT_EQ(getpixel(5, 5), GREEN);  // getpixel reads the active page
  EXPECT_EQ(graphicsScreen().page(0).pixel(5, 5), 0);
  EXPECT_EQ(graphicsScreen().page(1).pixel(5, 5), GREEN);
  EXPECT_EQ(graphicsScreen().visualPage(), 0);
  setvisualpage(1);
  EXPECT_EQ(graphicsScreen().visualPage(), 1);
  setactivepage(0);
  cleardevice();
  // Clearing page 0 must not reach page 1, even though page 1 is the one on view.
  EXPECT_EQ(graphicsScreen().page(1).pixel(5, 5), GREEN);
  setactivepage(2);
  EXPECT_EQ(graphresult(), grError);
  setvisualpage(-1);
  EXPECT_EQ(graphresult(), grError);
  // The refused page 2 did not replace the active page set before it.
  EXPECT_EQ(graphicsScreen().activePage(), 0);
}

TEST_F(BgiScreenTest, ImagesRoundTripInEachOperation) {
  drawStripes(10, 10, 13, 7, 0);  // the image
  std::vector<unsigned char> image(imagesize(10, 10, 22, 16));
  // An image is a four-byte header and then one byte per pixel: 4 + 13 * 7 = 95 bytes. The header
  // holds width - 1 and height - 1 as two 16-bit numbers, low byte first.
  EXPECT_EQ(image.size(), 4u + 13u * 7u);
  getimage(10, 10, 22, 16, image.data());
  EXPECT_EQ(image[0] | image[1] << 8, 12);  // width - 1
  EXPECT_EQ(image[2] | image[3] << 8, 6);   // height - 1
  const struct {
    int op;
    int (*combine)(int screen, int image);
  } cases[] = {
      {COPY_PUT, [](int, int image) { return image; }},
      {XOR_PUT, [](int screen, int image) { return screen ^ image; }},
      {OR_PUT, [](int screen, int image) { return screen | image; }},
      {AND_PUT, [](int screen, int image) { return screen & image; }},
      {NOT_PUT, [](int, int image) { return ~image & 15; }},
  };
  for (const auto& c : cases) {
    // Drawn again for each operation, since the one before has overwritten it. At x = 1, y = 0 the
    // screen holds 6 and the image 1, so the results are copy 1, XOR 7, OR 7, AND 0 and NOT 14.
    drawStripes(300, 200, 13, 7, 5);  // what the image lands on
    putimage(300, 200, image.data(), c.op);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(getpixel(300 + x, 200 + y), c.combine((x + 3 * y + 5) & 15, (x + 3 * y) & 15))
            << "op " << c.op << " at " << x << "," << y;
    EXPECT_EQ(getpixel(313, 200), 0);  // nothing beyond the image
  }
}

TEST_F(BgiScreenTest, XorPutTwiceRestoresTheScreen) {
  drawStripes(0, 0, 40, 40, 0);
  std::vector<unsigned char> image(imagesize(0, 0, 39, 39));
  getimage(0, 0, 39, 39, image.data());
  drawStripes(100, 100, 60, 60, 7);
  std::vector<std::uint8_t> before = snapshot();
  putimage(110, 110, image.data(), XOR_PUT);
  // Without this check a putimage that did nothing would pass the last one.
  EXPECT_NE(snapshot(), before);
  putimage(110, 110, image.data(), XOR_PUT);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(BgiScreenTest, PutimageIsClippedAtTheViewportAndTheScreen) {
  setfillstyle(SOLID_FILL, YELLOW);
  bar(0, 0, 19, 19);
  std::vector<unsigned char> image(imagesize(0, 0, 19, 19));
  getimage(0, 0, 19, 19, image.data());
  cleardevice();
  // Of the 20 by 20 image only columns 630 to 639 and rows 470 to 479 fit on the screen: 10 * 10
  // pixels.
  putimage(630, 470, image.data(), COPY_PUT);
  EXPECT_EQ(pixelsOf(YELLOW).size(), 100u);
  cleardevice();
  // Ten columns and fifteen rows fall off the top left, which leaves 10 * 5 pixels.
  putimage(-10, -15, image.data(), COPY_PUT);
  EXPECT_EQ(pixelsOf(YELLOW).size(), 50u);
  cleardevice();
  setviewport(200, 200, 209, 204, CLIP_ON);
  // The image spans -5 to 14 both ways and so covers the whole 10 by 5 viewport, cut at all four
  // edges.
  putimage(-5, -5, image.data(), COPY_PUT);
  EXPECT_EQ(count(200, 200, 209, 204, YELLOW), 50);
  EXPECT_EQ(pixelsOf(YELLOW).size(), 50u);
  putimage(0, 0, nullptr, COPY_PUT);
  EXPECT_EQ(graphresult(), grError);
  putimage(0, 0, image.data(), 5);
  EXPECT_EQ(graphresult(), grError);
}

TEST_F(BgiScreenTest, GetimageReadsViewportCoordinatesAndZeroOffTheScreen) {
  putpixel(0, 0, RED);
  setviewport(0, 0, 639, 479, CLIP_ON);
  std::vector<unsigned char> image(imagesize(-1, -1, 0, 0));
  getimage(-1, -1, 0, 0, image.data());
  // The 2 by 2 image is stored row by row after its header, so the only pixel on the screen, (0,
  // 0), is the last byte.
  EXPECT_EQ(std::vector<unsigned char>(image.begin() + 4, image.end()), (std::vector<unsigned char>{0, 0, 0, RED}));
  getimage(0, 0, 1, 1, nullptr);
  EXPECT_EQ(graphresult(), grError);
  // A width of 100001 does not fit, because the header keeps width - 1 in 16 bits. The widest
  // image is 65536, whose 65535 just fits, as the last case shows.
  EXPECT_EQ(imagesize(0, 0, 100000, 0), 0u);
  EXPECT_EQ(graphresult(), grError);
  EXPECT_EQ(imagesize(0, 0, 65535, 65535), 0u);  // more bytes than imagesize can say
  EXPECT_EQ(graphresult(), grError);
  EXPECT_EQ(imagesize(0, 0, 65535, 0), 4u + 65536u);
  EXPECT_EQ(graphresult(), grOk);
}

TEST_F(BgiScreenTest, RestorecrtmodeLeavesGraphicsUntilSetgraphmodeStartsAfresh) {
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 10, 10);
  restorecrtmode();
  // Graphics is closed but can be entered again with setgraphmode. After closegraph that no longer
  // works and gives grNoInitGraph, as the end of the test checks.
  EXPECT_FALSE(graphicsScreen().isOpen());
  bar(0, 0, 10, 10);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  setgraphmode(VGAHI);
  EXPECT_TRUE(graphicsScreen().isOpen());
  EXPECT_EQ(getpixel(5, 5), 0);  // a cleared screen
  fillsettingstype fill{};
  getfillsettings(&fill);
  EXPECT_EQ(fill.color, WHITE);  // default settings
  setgraphmode(7);
  EXPECT_EQ(graphresult(), grInvalidMode);
  closegraph();
  setgraphmode(VGAHI);
  EXPECT_EQ(graphresult(), grNoInitGraph);
}

TEST_F(BgiScreenTest, EveryResultCodeHasAMessage) {
  // The message for an unknown code, 12345, stands for having no message of its own, so each
  // result code must differ from it.
  for (int code : {grOk, grNoInitGraph, grNotDetected, grFileNotFound, grInvalidDriver, grNoLoadMem, grNoScanMem,
                   grNoFloodMem, grFontNotFound, grNoFontMem, grInvalidMode, grError, grIOerror, grInvalidFont,
                   grInvalidFontNum, grInvalidVersion})
    EXPECT_NE(std::string(grapherrormsg(code)), grapherrormsg(12345)) << code;
  EXPECT_EQ(std::string(grapherrormsg(grOk)), "No error");
}

TEST_F(BgiScreenTest, CallsAfterClosegraphDrawNothingAndReportNoInitGraph) {
  closegraph();
  // The lambdas capture nothing, so they convert to plain function pointers and fit in one table.
  const std::vector<void (*)()> calls = {
      [] { line(0, 0, 5, 5); },        [] { circle(5, 5, 3); },    [] { putpixel(1, 1, 3); },
      [] { outtextxy(0, 0, "x"); },     [] { floodfill(1, 1, 15); }, [] { setviewport(0, 0, 9, 9, 1); },
      [] { setactivepage(1); },         [] { setpalette(1, 2); },    [] { settextstyle(0, 0, 2); },
      [] { clearviewport(); },          [] { setlinestyle(1, 0, 1); },
  };
  for (auto call : calls) {
    call();
    // Read after each call, so that every one of them has to report the error and not just the
    // first.
    EXPECT_EQ(graphresult(), grNoInitGraph);
  }
  // Looks at the framebuffer directly, since getpixel is itself a graphics call and graphics is
  // closed.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(graphicsScreen().framebuffer().pixel(x, y), 0);
}

}  // namespace
}  // namespace brivel
