/*
 * Checks the console while graphics mode is on. Text written through consoleOut() is drawn as
 * glyph pixels on the 640x480 screen, in 80 by 30 cells of 8x16 pixels, and window events are read
 * back through the key and mouse calls. The tests run without a window, so they put its events in
 * with queueEvent(). The scripted device underneath is checked too, for the keys and mouse calls
 * that reach it and for the text that must not.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "frame/platform/console_device.h"
#include "frame/platform/console_internals.h"
#include "frame/platform/scripted/scripted_device.h"
#include "graphics/font8x16.h"
#include "graphics_fixture.h"

namespace brivel {
namespace {

class GraphicsConsoleTest : public testing::HeadlessGraphicsTest {
 protected:
  // The base SetUp has to come first: it removes the display variables, and enterGraphics() could
  // open a real window if they were still set.
  void SetUp() override {
    HeadlessGraphicsTest::SetUp();
    enterGraphics();
  }
  GraphicsConsole& console() { return graphicsScreen().console(); }

  // True when the cell shows the character's glyph in the text colour.
  static bool cellShows(int column, int row, unsigned char character) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        bool set = FONT_8X16[character][y] & (0x80 >> x);
        // Cells count from 1, so cell (10, 3) starts at pixel (72, 32). Pixels without ink must be
        // 0, so this only works on a black background.
        if (bgi::getpixel((column - 1) * 8 + x, (row - 1) * 16 + y) != (set ? 7 : 0)) return false;
      }
    return true;
  }

  static WindowEvent key(int code) {
    WindowEvent event;
    event.type = WindowEvent::KEY;
    event.key = code;
    return event;
  }
  static WindowEvent text(const char* utf8) {
    WindowEvent event;
    event.type = WindowEvent::TEXT;
    std::snprintf(event.text, sizeof event.text, "%s", utf8);
    return event;
  }
  static WindowEvent mouse(int x, int y, int buttons) {
    WindowEvent event;
    event.type = WindowEvent::MOUSE;
    event.x = x, event.y = y, event.buttons = buttons;
    return event;
  }
};

TEST_F(GraphicsConsoleTest, TextGoesToTheCursorCellAndTheCursorFollows) {
  consoleMoveCursor(10, 3);
  consoleOut() << "AB" << std::flush;
  EXPECT_TRUE(cellShows(10, 3, 'A'));
  EXPECT_TRUE(cellShows(11, 3, 'B'));
  EXPECT_EQ(consoleColumn(), 12);
  EXPECT_EQ(consoleRow(), 3);
  consoleOut() << "\r\n" << std::flush;
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleRow(), 4);
}

TEST_F(GraphicsConsoleTest, Column80WrapsAtOnceAndRow30Scrolls) {
  consoleMoveCursor(80, 5);
  consoleOut() << 'x' << std::flush;
  EXPECT_TRUE(cellShows(80, 5, 'x'));
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleRow(), 6);

  consoleMoveCursor(1, 30);
  consoleOut() << "bottom" << std::flush;
  // Read after "bottom" is flushed, so that the newline alone accounts for the one extra line.
  std::int64_t lines = consoleLineCount();
  consoleOut() << "\n" << std::flush;
  EXPECT_EQ(consoleRow(), 30);
  EXPECT_EQ(consoleLineCount(), lines + 1);
  EXPECT_TRUE(cellShows(1, 29, 'b'));   // the row moved up one cell
  EXPECT_TRUE(cellShows(6, 29, 'm'));
  // Row 30 covers pixel rows (30 - 1) * 16 = 464 to 479.
  EXPECT_EQ(count(0, 464, 639, 479, 0), 640 * 16);  // the new bottom row is blank
  EXPECT_TRUE(cellShows(80, 4, 'x'));   // everything above moved with it
}

TEST_F(GraphicsConsoleTest, ClearLineEndBlanksFromTheCursorOnly) {
  consoleOut() << "hello world" << std::flush;
  consoleMoveCursor(6, 1);
  consoleClearLineEnd();
  EXPECT_TRUE(cellShows(5, 1, 'o'));
  // Column 6 starts at pixel (6 - 1) * 8 = 40, which leaves 600 pixels in each of the 16 rows.
  EXPECT_EQ(count(40, 0, 639, 15, 0), 600 * 16);
  EXPECT_EQ(consoleColumn(), 6);
}

TEST_F(GraphicsConsoleTest, ClearScreenClearsTheGraphicsScreenAndHomesTheCursor) {
  bgi::setbkcolor(2);
  consoleOut() << "some text" << std::flush;
  consoleClearScreen();
  // A new background colour shows only after a clear, so colour 2 on every pixel proves both that
  // the screen was cleared and that the new colour was used.
  EXPECT_EQ(count(0, 0, 639, 479, 2), 640 * 480);
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleRow(), 1);
  EXPECT_EQ(device().screenText(), "");
}

TEST_F(GraphicsConsoleTest, GlyphCellsTakeTheBackgroundColour) {
  bgi::setbkcolor(1);
  bgi::cleardevice();
  consoleOut() << ' ' << std::flush;
  // A space has no ink, so all 8 * 16 = 128 pixels of its cell show the background.
  EXPECT_EQ(count(0, 0, 7, 15, 1), 128);
}

TEST_F(GraphicsConsoleTest, WindowKeysReachTheKeyQueueAsPcCodes) {
  console().queueEvent(key('a'));
  console().queueEvent(key(13));
  // Codes from 256 up stand for extended keys and are read as two values, 0 and then the scan
  // code: Left gives 0, 75 and F1 gives 0, 59.
  console().queueEvent(key(256 + SCAN_LEFT));
  console().queueEvent(key(256 + SCAN_F1));
  console().queueEvent(key(3));
  console().queueEvent(text("\xC3\xA9\xE2\x94\x94"));  // é └ in UTF-8
  console().queueEvent(text("\xE2\x82\xAC"));          // € has no CP437 byte: dropped
  std::vector<int> keys;
  while (consoleKeyWaiting()) keys.push_back(consoleGetKey());
  EXPECT_EQ(keys, (std::vector<int>{'a', 13, 0, 75, 0, 59, 3, 130, 192}));
}

TEST_F(GraphicsConsoleTest, TerminalKeysStillArriveInGraphicsMode) {
  device().pressKeys("k");
  console().queueEvent(key('w'));
  EXPECT_EQ(consoleGetKey(), 'w');  // the window's first, then the terminal's
  EXPECT_EQ(consoleGetKey(), 'k');
}

TEST_F(GraphicsConsoleTest, WindowMouseIsADriverInPixels) {
  console().queueEvent(mouse(517, 433, 1));
  MouseRegisters status;
  // Function 3 asks for the buttons in bx and the position in cx and dx.
  status.ax = 3;
  consoleMouseInterrupt(status);
  EXPECT_EQ(status.bx, 1);
  EXPECT_EQ(status.cx, 517);
  EXPECT_EQ(status.dx, 433);
  // Registers left at their defaults ask for function 0, the reset, which answers 0xFFFF for a
  // driver that is present and the number of buttons in bx.
  MouseRegisters reset;
  consoleMouseInterrupt(reset);
  EXPECT_EQ(reset.ax, 0xFFFF);
  EXPECT_EQ(reset.bx, 3);
  console().queueEvent(mouse(9999, -5, 0));  // clamped to the screen
  consoleMouseInterrupt(status = MouseRegisters{3, 0, 0, 0});
  EXPECT_EQ(status.cx, 639);
  EXPECT_EQ(status.dx, 0);
  EXPECT_EQ(status.bx, 0);
}

TEST_F(GraphicsConsoleTest, AQuickClickIsSeenPressedThenReleased) {
  console().queueEvent(mouse(40, 50, 1));
  console().queueEvent(mouse(41, 50, 0));  // press and release in one batch
  console().queueEvent(key('z'));
  console().queueEvent(mouse(42, 51, 0));
  EXPECT_EQ(consoleKeyWaiting(), 1);  // keys are not held back behind the release
  MouseRegisters status{3, 0, 0, 0};
  // The release is already queued, but this read still reports the press at x 40. The release
  // comes with the next read; without that order a program that polls slowly would miss the click.
  consoleMouseInterrupt(status);
  EXPECT_EQ(status.bx, 1);
  EXPECT_EQ(status.cx, 40);
  consoleMouseInterrupt(status = MouseRegisters{3, 0, 0, 0});
  EXPECT_EQ(status.bx, 0);
  EXPECT_EQ(status.cx, 42);  // the movements after the release collapsed into the last
  EXPECT_EQ(status.dx, 51);
  EXPECT_EQ(consoleGetKey(), 'z');
}

TEST_F(GraphicsConsoleTest, WithoutAWindowTheDevicesMouseAnswers) {
  device().attachMouse(2);
  MouseRegisters reset;
  // No window event was queued, so the reset goes through to the device: its two buttons come
  // back, and it records one call, function 0.
  consoleMouseInterrupt(reset);
  EXPECT_EQ(reset.bx, 2);
  EXPECT_EQ(device().mouseCalls(), std::vector<int>{0});
}

TEST_F(GraphicsConsoleTest, CloseButtonEndsTheProgramAsQuitWithStatus0) {
  device().pressKeys("typed ahead");
  WindowEvent close;
  close.type = WindowEvent::CLOSE;
  console().queueEvent(close);
  // The queued close takes effect when the program next asks the console for input. Here
  // consoleKeyWaiting() picks it up and quits, and runUntilExit() returns the exit code.
  std::optional<int> code = runUntilExit([&] { consoleKeyWaiting(); });
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  EXPECT_FALSE(graphicsScreen().isOpen());
  EXPECT_EQ(consoleOverlay(), nullptr);
  EXPECT_EQ(device().screenText(), "");  // no pause message, nothing on the text screen
  EXPECT_TRUE(device().tones().empty());
  EXPECT_EQ(device().keysLeft(), 0u);  // the quit's clean-up dropped waiting keys
}

}  // namespace
}  // namespace brivel
