/*
 * Drives a MouseDriverModel through its two entrances and checks what comes out. Events arrive
 * through moveTo and setButtons, as from a real mouse, while a program's requests go through
 * interrupt with the function number in ax and its arguments in bx, cx and dx. Each test builds
 * its own model, but within a test the calls share its state, so their order matters: a motion
 * read or a status call changes what the next one reports.
 */
#include "frame/platform/mouse_driver_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brivel {
namespace {

// The model answers in the registers it is given, so the helper returns them after the call.
// Registers left out go in as 0.
MouseRegisters call(MouseDriverModel& mouse, std::uint16_t ax, std::uint16_t bx = 0,
                    std::uint16_t cx = 0, std::uint16_t dx = 0) {
  MouseRegisters r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  mouse.interrupt(r);
  return r;
}

TEST(MouseDriverModel, ResetReportsDriverAndButtonsAndHidesCursor) {
  MouseDriverModel mouse(640, 200, 8, 8, 3);
  // Showing the cursor and changing the sensitivities first gives the reset something to undo.
  call(mouse, 1);
  call(mouse, 26, 10, 20, 30);
  MouseRegisters r = call(mouse, 0);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 3);
  EXPECT_EQ(mouse.showCounter(), -1);
  EXPECT_FALSE(mouse.cursorVisible());
  EXPECT_EQ(mouse.x(), 320);
  EXPECT_EQ(mouse.y(), 96);  // the middle row's first unit: 100 snapped to the grid
  EXPECT_EQ(mouse.sensitivity(0), 50);
  EXPECT_EQ(mouse.sensitivity(2), 50);
}

TEST(MouseDriverModel, ShowCounterFollowsTheDriversRules) {
  struct Step {
    std::uint16_t function;
    int counter;
  };
  // Starts at -1; show never raises it above 0; hides nest.
  const std::vector<Step> steps = {{1, 0}, {1, 0}, {2, -1}, {2, -2}, {1, -1}, {1, 0}, {0, -1}};
  MouseDriverModel mouse;
  // One model runs through all steps, so each expected counter builds on the last: after two hides
  // reach -2, a single show gives -1 and the cursor stays hidden until the next one.
  for (const Step& step : steps) {
    call(mouse, step.function);
    EXPECT_EQ(mouse.showCounter(), step.counter) << "after function " << step.function;
    EXPECT_EQ(mouse.cursorVisible(), step.counter >= 0);
  }
}

TEST(MouseDriverModel, StatusGivesMaskAndPositionInDriverUnits) {
  MouseDriverModel mouse;
  mouse.moveTo(79 * 8, 24 * 8);
  mouse.setButtons(0x1 | 0x4 | 0x10);  // bits above the middle button are not buttons
  // The arguments are junk on purpose: bx, cx and dx must be overwritten by the answer, while ax
  // keeps the function number.
  MouseRegisters r = call(mouse, 3, 0x1234, 0x5678, 0x9ABC);
  EXPECT_EQ(r.bx, 0x5);
  EXPECT_EQ(r.cx, 632);
  EXPECT_EQ(r.dx, 192);
  EXPECT_EQ(r.ax, 3);
}

TEST(MouseDriverModel, PositionsAreClampedAndSnapped) {
  struct Case {
    int x, y;
    int wantX, wantY;
  };
  // Limiting comes first, then snapping down to a multiple of 8, not to the nearest: 15 gives 8,
  // and 5000 becomes 639, then 632.
  const std::vector<Case> cases = {
      {0, 0, 0, 0},       {13, 15, 8, 8},     {639, 199, 632, 192}, {640, 200, 632, 192},
      {-5, -1, 0, 0},     {5000, 3, 632, 0},  {-32768, 32767, 0, 192},
  };
  for (const Case& c : cases) {
    MouseDriverModel viaEvent;
    viaEvent.moveTo(c.x, c.y);
    EXPECT_EQ(viaEvent.x(), c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(viaEvent.y(), c.wantY) << c.x << "," << c.y;
    MouseDriverModel viaCall;
    // The cast turns -5 into 65531, so the expected 0 holds only if the model reads the register
    // as signed.
    call(viaCall, 4, 0, static_cast<std::uint16_t>(c.x), static_cast<std::uint16_t>(c.y));
    EXPECT_EQ(viaCall.x(), c.wantX) << "function 4: " << c.x << "," << c.y;
    EXPECT_EQ(viaCall.y(), c.wantY) << "function 4: " << c.x << "," << c.y;
  }
}

TEST(MouseDriverModel, PixelGridKeepsEveryPixel) {
  MouseDriverModel mouse(640, 480, 1, 1, 3);
  mouse.moveTo(333, 479);
  EXPECT_EQ(mouse.x(), 333);
  EXPECT_EQ(mouse.y(), 479);
  // Shrinking the range pulls the current position inside at once, without a new move.
  mouse.setRange(320, 200);
  EXPECT_EQ(mouse.x(), 319);
  EXPECT_EQ(mouse.y(), 199);
}

TEST(MouseDriverModel, MotionCountersCountMovementSinceTheLastRead) {
  MouseDriverModel mouse;
  mouse.moveTo(0, 0);
  call(mouse, 11);  // starts counting from here
  mouse.moveTo(80, 40);
  mouse.moveTo(40, 48);
  // Moves add up with their signs: 80 - 40 across and 40 + 8 down.
  MouseRegisters r = call(mouse, 11);
  EXPECT_EQ(static_cast<std::int16_t>(r.cx), 40);
  EXPECT_EQ(static_cast<std::int16_t>(r.dx), 48);
  r = call(mouse, 11);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 0);
  mouse.moveTo(0, 0);
  r = call(mouse, 11);
  // A negative count comes back as 16-bit two's complement, -40 as 65496, hence the cast.
  EXPECT_EQ(static_cast<std::int16_t>(r.cx), -40);
  EXPECT_EQ(static_cast<std::int16_t>(r.dx), -48);
  // Setting the position is not movement of the mouse.
  call(mouse, 4, 0, 400, 100);
  r = call(mouse, 11);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 0);
  // Movement blocked by the screen edge is not counted.
  mouse.moveTo(0, 0);
  // Drops the count from the move back to the corner, so only the blocked move could show up next.
  call(mouse, 11);
  mouse.moveTo(-100, -100);
  r = call(mouse, 11);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 0);
}

TEST(MouseDriverModel, SensitivityIsKeptAndUnknownFunctionsChangeNothing) {
  MouseDriverModel mouse;
  call(mouse, 26, 30, 40, 0xFFFF);
  EXPECT_EQ(mouse.sensitivity(0), 30);
  EXPECT_EQ(mouse.sensitivity(1), 40);
  EXPECT_EQ(mouse.sensitivity(2), -1);
  for (std::uint16_t function : {5, 6, 7, 12, 27, 0x8000, 0xFFFF}) {
    MouseRegisters r = call(mouse, function, 1, 2, 3);
    EXPECT_EQ(r.ax, function);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 2);
    EXPECT_EQ(r.dx, 3);
  }
  EXPECT_EQ(mouse.showCounter(), -1);
}

// What each status call reports after the buttons went through the given masks since the
// call before it: a press shows in at least one status, even when its release came too.
TEST(MouseDriverModel, EveryPressIsSeenByAStatusBeforeItsRelease) {
  // An empty masksBefore means no button event since the last status, so a held button must still
  // be reported.
  struct Poll {
    std::vector<int> masksBefore;  // what the mouse reported since the previous status
    std::uint16_t reported;
  };
  struct Case {
    const char* name;
    std::vector<Poll> polls;
  };
  // A status gives the buttons held now plus those pressed since the last one: masks 1, 0, 4, 0
  // give 1 | 4 = 5, and the next status gives 0.
  const std::vector<Case> cases = {
      {"press and release together", {{{1, 0}, 1}, {{}, 0}}},
      {"press, then release, each polled", {{{1}, 1}, {{0}, 0}, {{}, 0}}},
      {"held across polls", {{{2}, 2}, {{}, 2}, {{0}, 0}}},
      {"two clicks of one button between polls", {{{1, 0, 1, 0}, 1}, {{}, 0}}},
      {"left clicked while right is held", {{{2}, 2}, {{3, 2}, 3}, {{}, 2}, {{0}, 0}}},
      {"both pressed and released one after the other", {{{1, 0, 4, 0}, 5}, {{}, 0}}},
      {"a release alone reports nothing held", {{{0}, 0}}},
  };
  for (const Case& c : cases) {
    MouseDriverModel mouse;
    int n = 0;
    for (const Poll& poll : c.polls) {
      for (int mask : poll.masksBefore) mouse.setButtons(mask);
      EXPECT_EQ(call(mouse, 3).bx, poll.reported) << c.name << ", status " << ++n;
    }
  }
}

TEST(MouseDriverModel, ChangeCountMovesOnlyWhenStateChanges) {
  MouseDriverModel mouse;
  std::uint64_t before = mouse.changeCount();
  mouse.moveTo(mouse.x(), mouse.y());
  mouse.setButtons(0);
  EXPECT_EQ(mouse.changeCount(), before);
  mouse.setButtons(1);
  EXPECT_GT(mouse.changeCount(), before);
  before = mouse.changeCount();
  // A whole grid unit, since a smaller step could snap back to the same position.
  mouse.moveTo(mouse.x() + 8, mouse.y());
  EXPECT_GT(mouse.changeCount(), before);
}

}  // namespace
}  // namespace brivel
