#include <brivel/frame/program_frame.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <vector>

#include <brivel/devices/mouse.h>
#include "support/scripted_console_fixture.h"
#include "frame/platform/console_device.h"
#include "frame/platform/console_internals.h"
#include "frame/platform/stream/stream_device.h"

namespace brivel {
namespace {

class ProgramFrameTest : public testing::ProbeConsoleTest {};

TEST_F(ProgramFrameTest, FinishInTextModeShowsThePauseOnAFreshLineBeepsAndWaitsForAKey) {
  std::cout << "last output";
  device().pressKey('x', 900);
  EXPECT_EQ(runUntilExit([] { finishProgram(); }), 0);
  EXPECT_EQ(device().screenText(), "last output\nPress any key...");
  ASSERT_EQ(device().tones().size(), 1u);
  EXPECT_EQ(device().tones()[0].hertz, 1000);
  EXPECT_EQ(device().tones()[0].startMs, 0);
  EXPECT_EQ(device().tones()[0].stopMs, 250);
  EXPECT_EQ(now(), 900);  // ended by the key, not before
  EXPECT_EQ(device().keysLeft(), 0u);
}

TEST_F(ProgramFrameTest, InputEndingDuringThePauseEndsWithTheFinishCode) {
  device().pressKey(' ', 10);
  EXPECT_EQ(runUntilExit([] { finishProgram(7); }), 7);
  EXPECT_EQ(consoleEndOfInputExitCode(), 7);
}

TEST_F(ProgramFrameTest, ExitCodesAreHandedOnAndTheStatusIsTheirLowEightBits) {
  struct Case {
    bool finish;
    std::int16_t code;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           {true, 0, 0}, {true, 1, 1}, {true, 300, 44}, {false, 0, 0}, {false, 2, 2},
           {false, -1, 255}, {true, -256, 0}}) {
    SCOPED_TRACE(c.code);
    device().pressKey(' ', now() + 10);  // after the finish has dropped typed-ahead keys
    std::optional<int> code = runUntilExit([&] {
      if (c.finish)
        finishProgram(c.code);
      else
        quitProgram(c.code);
    });
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, c.code);
    EXPECT_EQ(ProgramExit{*code}.status(), c.status);
  }
  EXPECT_EQ(runUntilExit([] { quitProgram(); }), 0);
}

TEST_F(ProgramFrameTest, KeysTypedBeforeTheEndDoNotAnswerThePause) {
  device().pressKeys("ab");
  device().pressExtended(SCAN_LEFT);
  device().pressKey('c', 700);
  EXPECT_EQ(runUntilExit([] { finishProgram(1); }), 1);
  EXPECT_EQ(now(), 700);
  EXPECT_EQ(device().keysLeft(), 0u);
}

TEST_F(ProgramFrameTest, OnlyTheFirstByteOfTheKeyEndingThePauseIsRead) {
  device().pressExtended(SCAN_F1, 400);
  EXPECT_EQ(runUntilExit([] { finishProgram(); }), 0);
  EXPECT_EQ(device().keysLeft(), 1u);
}

TEST_F(ProgramFrameTest, FinishPauseReturnsTheByteRead) {
  device().pressKey('q', 300);
  EXPECT_EQ(finishPause(), 'q');
  EXPECT_EQ(device().screenText(), "Press any key...");
}

TEST_F(ProgramFrameTest, StartDetectsTheMouseAndDropsKeysTypedAhead) {
  device().attachMouse();
  device().pressKeys("typed");
  device().pressKey('z', 50);
  startProgram();
  EXPECT_EQ(mouseAtStart, 1);
  EXPECT_EQ(mousePresent, 1);
  EXPECT_EQ(device().keysLeft(), 1u);
}

TEST_F(ProgramFrameTest, ATonLeftRunningStopsFirstEvenBeforeTheWaitForTheRelease) {
  device().attachMouse();
  startProgram();
  device().moveMouse(0, 0, 4, 0);
  device().moveMouse(0, 0, 0, 200);
  speakerOn(523);
  EXPECT_EQ(runUntilExit([] { quitProgram(); }), 0);
  ASSERT_EQ(device().tones().size(), 1u);
  EXPECT_EQ(device().tones()[0].stopMs, 0);
  EXPECT_EQ(now(), 200);
}

TEST_F(ProgramFrameTest, ATonLeftRunningStopsBeforeThePause) {
  speakerOn(440);
  sleepMs(100);
  device().pressKey(13, 1000);
  EXPECT_EQ(runUntilExit([] { finishProgram(); }), 0);
  ASSERT_EQ(device().tones().size(), 2u);
  EXPECT_EQ(device().tones()[0].hertz, 440);
  EXPECT_EQ(device().tones()[0].stopMs, 100);
  EXPECT_EQ(device().tones()[1].hertz, 1000);
  EXPECT_EQ(device().tones()[1].startMs, 100);
}

TEST_F(ProgramFrameTest, QuitEndsAtOnceWithNoMessageToneOrKey) {
  speakerOn(880);
  device().pressKeys("left over");
  EXPECT_EQ(runUntilExit([] { quitProgram(); }), 0);
  EXPECT_EQ(device().screenText(), "");
  ASSERT_EQ(device().tones().size(), 1u);
  EXPECT_EQ(device().tones()[0].stopMs, 0);
  EXPECT_EQ(now(), 0);
  EXPECT_EQ(device().keysLeft(), 0u);  // the finish drops waiting keys
}

TEST_F(ProgramFrameTest, AButtonHeldAtTheEndIsWaitedForBeforeAnythingIsShown) {
  device().attachMouse();
  startProgram();
  showMouse();
  device().moveMouse(80, 40, 1, 0);
  device().moveMouse(88, 40, 1, 150);  // still held while it moves
  device().moveMouse(88, 40, 0, 300);
  device().pressKey('k', 500);
  EXPECT_EQ(runUntilExit([] { finishProgram(); }), 0);
  ASSERT_EQ(device().tones().size(), 1u);
  EXPECT_EQ(device().tones()[0].startMs, 300);
  EXPECT_EQ(mouseCursorHidden, 1);
  EXPECT_EQ(device().callsOf(2), 1);  // the shown cursor was hidden once
  // Reporting was on from before the cursor was hidden until the release, and is off
  // again: it never paused, so no release went unreported.
  for (const testing::MouseCallRecord& call : device().calls) {
    if (call.in.ax == 2 || call.in.ax == 3) {
      EXPECT_TRUE(call.reporting);
    }
  }
  EXPECT_FALSE(device().mouseTracking());
}

// A key typed while a button is held ends every wait for input at once, and keys are
// dropped only after the release: the wait must still not turn into a busy loop.
TEST_F(ProgramFrameTest, AKeyTypedWhileAButtonIsHeldDoesNotEndTheWaitForTheRelease) {
  device().attachMouse();
  startProgram();
  device().moveMouse(0, 0, 1, 0);
  device().pressKey('a', 50);
  device().moveMouse(0, 0, 0, 400);
  device().pressKey('k', 1000);
  EXPECT_EQ(runUntilExit([] { finishProgram(); }), 0);
  ASSERT_EQ(device().tones().size(), 1u);
  EXPECT_GE(device().tones()[0].startMs, 400);
  EXPECT_LT(device().tones()[0].startMs, 450);
  EXPECT_EQ(now(), 1000);  // the key typed during the hold did not answer the pause
  EXPECT_EQ(device().keysLeft(), 0u);
}

TEST_F(ProgramFrameTest, CtrlCEndsTheWaitForAReleaseThatNeverComes) {
  device().attachMouse();
  startProgram();
  device().moveMouse(0, 0, 1, 0);  // held for ever
  device().pressKey('a', 50);
  device().pressKey(0, 100);  // Ctrl-2, 0 + 3: not Ctrl-C
  device().pressKey(3, 100);
  device().pressKey(3, 200);
  device().pressKey('k', 1000);
  EXPECT_EQ(runUntilExit([] { finishProgram(); }), 0);
  ASSERT_EQ(device().tones().size(), 1u);
  EXPECT_EQ(device().tones()[0].startMs, 200);
  EXPECT_EQ(now(), 1000);  // Ctrl-C left the wait; the pause still waited for its key
  EXPECT_EQ(device().keysLeft(), 0u);
}

TEST_F(ProgramFrameTest, ANegativeCodeOrNoMouseAtStartDoesNotWaitForTheRelease) {
  device().attachMouse();
  device().moveMouse(0, 0, 2, 0);  // held for ever
  // No startProgram: the end does not touch the mouse.
  EXPECT_EQ(runUntilExit([] { quitProgram(3); }), 3);
  EXPECT_EQ(device().callsOf(3), 0);
  startProgram();
  EXPECT_EQ(runUntilExit([] { quitProgram(-1); }), -1);
  EXPECT_EQ(device().callsOf(3), 0);
  EXPECT_EQ(now(), 0);
}

TEST_F(ProgramFrameTest, WithoutAMouseTheEndNeverCallsTheDriverAfterTheReset) {
  startProgram();
  device().pressKey(' ', 10);
  EXPECT_EQ(runUntilExit([] { finishProgram(); }), 0);
  EXPECT_EQ(device().calls.size(), 1u);
  EXPECT_EQ(device().calls[0].in.ax, 0);
}

TEST_F(ProgramFrameTest, MouseErrorWritesItsLineThenFinishesWithCodeZero) {
  device().pressKey(' ', 10);
  EXPECT_EQ(runUntilExit([] { mouseError(); }), 0);
  EXPECT_EQ(device().screenText(), "Mouse error\n\nPress any key...");
  ASSERT_EQ(device().tones().size(), 1u);
}

// A piped script that ends during the final pause ends the program with the finish's
// code, as the key it stands for would have.
TEST(ProgramFrameOnAPipeTest, InputEndingDuringThePauseExitsWithTheFinishCode) {
  EXPECT_EXIT(
      {
        int keys[2];
        if (pipe(keys) != 0) std::abort();
        close(keys[1]);
        installConsoleDevice(std::make_unique<StreamDevice>(keys[0], open("/dev/null", O_WRONLY)));
        startProgram();
        finishProgram(3);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace brivel
