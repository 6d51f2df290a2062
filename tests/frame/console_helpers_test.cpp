/*
 * Checks the console helpers for sound, waiting, cursor moves, clearing and the key pause against
 * a scripted device instead of a real screen. A test calls a helper, then reads what the device
 * recorded: its tones with start and stop times, its cells, its transcript and its virtual clock.
 * Since that clock is virtual, times can be compared exactly. The fixture installs a new device
 * for each test, so tones and clock start afresh.
 */
#include <brivel/frame/console_helpers.h>

#include <gtest/gtest.h>

#include <iostream>

#include "support/scripted_console_fixture.h"
#include <brivel/frame/platform/console_platform.h>

namespace brivel {
namespace {

class ConsoleHelpersTest : public testing::ProbeConsoleTest {};

TEST_F(ConsoleHelpersTest, ToneStartsAndAFrequencyBelowOneSilences) {
  for (std::int16_t off : {std::int16_t{0}, std::int16_t{-5}}) {
    SCOPED_TRACE(off);
    tone(440);
    sleepMs(30);
    ASSERT_EQ(device().tones().back().hertz, 440);
    EXPECT_EQ(device().tones().back().stopMs, -1);  // lasts until stopped
    tone(off);
    EXPECT_EQ(device().tones().back().stopMs, now());
  }
  tone(300);
  tone(600);  // another tone replaces it
  sleepMs(10);
  silence();
  // The loop left two tones, as its calls with 0 and -5 added none, so 300 and 600 stand at
  // indexes 2 and 3.
  ASSERT_EQ(device().tones().size(), 4u);
  EXPECT_EQ(device().tones()[2].stopMs, device().tones()[3].startMs);
  EXPECT_EQ(device().tones()[3].hertz, 600);
  EXPECT_EQ(device().tones()[3].stopMs, now());
}

TEST_F(ConsoleHelpersTest, FrequenciesBeyondSixteenBitsSoundAtTheHighestAndNeverWrapToSilence) {
  // Cut to 16 bits, 40000 would become -25536 and count as silence, and 65976 (65536 + 440) would
  // sound as 440. Both must be held at 32767.
  const struct {
    std::int32_t asked;
    int sounded;
  } cases[] = {{32767, 32767}, {32768, 32767}, {40000, 32767}, {65976, 32767}, {1000, 1000}};
  for (const auto& c : cases) {
    tone(c.asked);
    ASSERT_FALSE(device().tones().empty());
    EXPECT_EQ(device().tones().back().hertz, c.sounded) << c.asked;
    EXPECT_EQ(device().tones().back().stopMs, -1);
  }
  silence();
}

TEST_F(ConsoleHelpersTest, DelayWaitsOnlyForAPositiveTime) {
  delayMs(0);
  delayMs(-1);
  delayMs(-32768);
  EXPECT_EQ(now(), 0);
  delayMs(75);
  EXPECT_EQ(now(), 75);
  delayMs(35000);  // beyond 16 bits: waited in full
  EXPECT_EQ(now(), 35075);
  delayMs(-40000);
  EXPECT_EQ(now(), 35075);
}

TEST_F(ConsoleHelpersTest, ColumnAndRowMoveOneCoordinateAndKeepTheOther) {
  setPosition(3, 5);
  EXPECT_EQ(getColumn(), 3);
  EXPECT_EQ(getRow(), 5);
  setColumn(10);
  EXPECT_EQ(getColumn(), 10);
  EXPECT_EQ(getRow(), 5);
  setRow(7);
  EXPECT_EQ(getColumn(), 10);
  EXPECT_EQ(getRow(), 7);
  std::cout << "x";
  EXPECT_EQ(device().cell(10, 7), 'x');
}

TEST_F(ConsoleHelpersTest, ClearScreenInTextModeBlanksAndHomesTheCursor) {
  std::cout << "some\ntext";
  clearScreen();
  EXPECT_EQ(device().screenText(), "");
  EXPECT_EQ(getColumn(), 1);
  EXPECT_EQ(getRow(), 1);
}

TEST_F(ConsoleHelpersTest, PressAnyKeyWithAKeyTypedAheadTakesItAndReturns) {
  device().pressKey('y');
  pressAnyKey();
  EXPECT_EQ(device().screenText(), "Press any key to continue . . .");
  // The message fills row 1 and two line ends follow it, which puts the cursor at the start of row
  // 3.
  EXPECT_EQ(getRow(), 3);
  EXPECT_EQ(getColumn(), 1);
  EXPECT_EQ(device().keysLeft(), 0u);
  EXPECT_EQ(now(), 0);
  EXPECT_TRUE(device().tones().empty());
}

TEST_F(ConsoleHelpersTest, PressAnyKeyWaitsForOneWholeKeyAfterShowingItsMessage) {
  device().pressExtended(SCAN_DOWN, 400);
  device().pressKey('n', 400);
  pressAnyKey();
  EXPECT_EQ(now(), 400);
  EXPECT_EQ(device().keysLeft(), 1u);  // both bytes of Down read, 'n' left
  EXPECT_EQ(device().transcript(), "Press any key to continue . . .\n\n");
}

}  // namespace
}  // namespace brivel
