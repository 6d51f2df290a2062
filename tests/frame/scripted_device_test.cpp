/*
 * Checks the console functions against a scripted device, which keeps the screen, the key presses,
 * the tones and a virtual clock. Output goes through std::cout and is read back from the device by
 * row, with columns and rows counted from 1 on an 80 by 25 screen. Time moves by sleepMs or by
 * waiting for input, so the expected times are exact.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "frame/platform/console_internals.h"
#include "support/scripted_console_fixture.h"

namespace brivel {
namespace {

using ScriptedDeviceTest = testing::ScriptedConsoleTest;

TEST_F(ScriptedDeviceTest, CursorFollowsOutputAndWrapsAtTheLastColumn) {
  std::cout << "abc";
  EXPECT_EQ(consoleColumn(), 4);
  consoleMoveCursor(80, 3);
  // The x fills column 80 of row 3, and the cursor wraps at once to column 1 of row 4, without
  // waiting for another character.
  std::cout << 'x';
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleRow(), 4);
  EXPECT_EQ(device().rowText(3), std::string(79, ' ') + "x");
}

TEST_F(ScriptedDeviceTest, WritingTheBottomRightCellScrollsAndCountsANewRow) {
  consoleMoveCursor(1, 25);
  std::cout << "bottom";
  std::int64_t lines = consoleLineCount();
  consoleMoveCursor(80, 25);
  std::cout << 'z';
  EXPECT_EQ(consoleRow(), 25);
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleLineCount(), lines + 1);
  // The scroll moved the row up from 25 to 24: 6 letters, 73 blanks and the z make its 80 cells.
  EXPECT_EQ(device().rowText(24), "bottom" + std::string(73, ' ') + "z");
}

TEST_F(ScriptedDeviceTest, ClearLineEndAndClearScreen) {
  std::cout << "hello world";
  consoleMoveCursor(6, 1);
  consoleClearLineEnd();
  EXPECT_EQ(device().rowText(1), "hello");
  EXPECT_EQ(consoleColumn(), 6);
  consoleClearScreen();
  EXPECT_EQ(device().screenText(), "");
  EXPECT_EQ(consoleColumn(), 1);
  EXPECT_EQ(consoleRow(), 1);
}

TEST_F(ScriptedDeviceTest, ExtendedKeysArriveAsZeroThenScanCode) {
  device().pressExtended(SCAN_LEFT);
  device().pressExtended(SCAN_F1);
  device().pressKey(13);
  int expected[] = {0, 75, 0, 59, 13};
  for (int byte : expected) {
    ASSERT_NE(consoleKeyWaiting(), 0);
    EXPECT_EQ(consoleGetKey(), byte);
  }
  EXPECT_EQ(consoleKeyWaiting(), 0);
}

TEST_F(ScriptedDeviceTest, ScheduledKeysWaitForTheVirtualClock) {
  device().pressKey('a', 120);
  EXPECT_EQ(consoleKeyWaiting(), 0);
  sleepMs(100);
  EXPECT_EQ(consoleKeyWaiting(), 0);
  // The wait moves the clock from 100 to 120, when the key is due. With no key left, the second
  // wait throws instead of hanging.
  consoleWaitForInput(-1);
  EXPECT_EQ(consoleNowMs(), 120);
  EXPECT_EQ(consoleGetKey(), 'a');
  EXPECT_THROW(consoleWaitForInput(-1), ScriptExhausted);
}

TEST_F(ScriptedDeviceTest, TonesAreLoggedWithTheirTimes) {
  speakerOn(440);
  sleepMs(100);
  // A new tone ends the one before it: 440 Hz stops at 100, and 280 Hz runs from 100 to 100 + 150
  // = 250.
  speakerOn(280);
  sleepMs(150);
  speakerOff();
  ASSERT_EQ(device().tones().size(), 2u);
  EXPECT_EQ(device().tones()[0].hertz, 440);
  EXPECT_EQ(device().tones()[0].stopMs, 100);
  EXPECT_EQ(device().tones()[1].startMs, 100);
  EXPECT_EQ(device().tones()[1].stopMs, 250);
}

TEST_F(ScriptedDeviceTest, BoxDrawingCharactersShowAsUnicode) {
  std::cout << "\xC0\xC4\xD9";
  EXPECT_EQ(device().rowText(1), "└─┘");
}

}  // namespace
}  // namespace brivel
