#include <brivel/devices/mouse.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/scripted_console_fixture.h"

namespace brivel {
namespace {

using Status = std::array<std::int16_t, 3>;  // x, y, buttons

class MouseTest : public testing::ProbeConsoleTest {
 protected:
  // What getMouseStatus gives, into variables that held 5, 6 and 7 before.
  static Status status() {
    std::int16_t x = 5;
    std::int16_t y = 6;
    std::int16_t buttons = 7;
    getMouseStatus(x, y, buttons);
    return {x, y, buttons};
  }
};

TEST_F(MouseTest, WithoutADriverEverythingBehavesAsNoMouse) {
  EXPECT_EQ(detectMouse(), 0);
  EXPECT_EQ(mousePresent, 0);
  EXPECT_EQ(mouseCursorHidden, 1);
  EXPECT_EQ(status(), (Status{0, 0, 0}));
  showMouse();
  hideMouse();
  hideMouseIfShown();
  setMousePosition(8, 16);
  EXPECT_EQ(mouseCursorHidden, 1);
  ASSERT_EQ(device().calls.size(), 1u);  // the reset alone
  EXPECT_EQ(device().calls[0].in.ax, 0);
}

TEST_F(MouseTest, StatusComesFromTheDriverAsXYAndTheButtonMask) {
  device().attachMouse();
  device().moveMouse(312, 96, 5, 0);
  EXPECT_EQ(detectMouse(), 1);
  EXPECT_EQ(status(), (Status{312, 96, 5}));
}

// The scripted pointer goes through the driver model of the real devices: on the 80 x 25
// console the driver reports whole cells within 0..632 and 0..192.
TEST_F(MouseTest, TheDriverReportsThePointerInWholeCellsWithinTheScreen) {
  struct Case {
    int x, y;
    std::int16_t reportedX, reportedY;
  };
  const std::vector<Case> cases = {
      {8, 16, 8, 16}, {13, 23, 8, 16}, {-5, -9, 0, 0}, {700, 300, 632, 192}, {639, 199, 632, 192},
  };
  device().attachMouse();
  detectMouse();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    device().moveMouse(c.x, c.y, 0);
    EXPECT_EQ(status(), (Status{c.reportedX, c.reportedY, 0}));
  }
}

TEST_F(MouseTest, TheHiddenFlagIsTheLibrarysOwnBelief) {
  device().attachMouse();
  mouseCursorHidden = 0;
  detectMouse();
  EXPECT_EQ(mouseCursorHidden, 1);
  hideMouseIfShown();
  EXPECT_EQ(device().callsOf(2), 0);  // already believed hidden
  showMouse();
  showMouse();
  EXPECT_EQ(mouseCursorHidden, 0);
  hideMouseIfShown();
  hideMouseIfShown();
  EXPECT_EQ(device().callsOf(1), 2);
  EXPECT_EQ(device().callsOf(2), 1);
  EXPECT_EQ(mouseCursorHidden, 1);
  // The generic call moves the driver's cursor without touching the flag.
  std::int16_t function = 1;
  std::int16_t m2 = 0;
  std::int16_t m3 = 0;
  std::int16_t m4 = 0;
  int shown = device().mouseShowCount();
  mouseCall(function, m2, m3, m4);
  EXPECT_EQ(mouseCursorHidden, 1);
  EXPECT_EQ(device().mouseShowCount(), shown + 1);
}

TEST_F(MouseTest, SetPositionPassesXYAndTheExtraValueThatMoveIgnores) {
  device().attachMouse();
  detectMouse();
  setMousePosition(40, 24);
  setMousePosition(48, 32, 9);
  ASSERT_EQ(device().calls.size(), 3u);
  const MouseRegisters& first = device().calls[1].in;
  EXPECT_EQ(first.ax, 4);
  EXPECT_EQ(first.cx, 40);
  EXPECT_EQ(first.dx, 24);
  EXPECT_EQ(first.bx, 0);
  EXPECT_EQ(device().calls[2].in.bx, 9);
  EXPECT_EQ(device().lastMouseMoveX(), 48);
  EXPECT_EQ(device().lastMouseMoveY(), 32);
}

TEST_F(MouseTest, MouseCallLoadsAndStoresExactlyTheRegistersOfEachFunction) {
  device().attachMouse(2);
  device().moveMouse(24, 16, 2, 0);
  struct Case {
    std::int16_t function;
    std::int16_t m2, m3, m4;  // after the call, starting from 11, 22, 33
    bool called;
  };
  const std::vector<Case> cases = {
      {0, -1, 22, 2, true},   // m3 untouched
      {3, 24, 16, 2, true},   // x, y, buttons
      {11, 16, 8, 33, true},  // motion since the reset; m4 untouched
      {1, 11, 22, 33, true},  {2, 11, 22, 33, true},
      {5, 11, 22, 33, false}, {-1, 11, 22, 33, false}, {27, 11, 22, 33, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    std::size_t callsBefore = device().calls.size();
    std::int16_t m2 = 11;
    std::int16_t m3 = 22;
    std::int16_t m4 = 33;
    // The pointer moves between the status read and the motion read: two cells to the
    // right and one down.
    if (c.function == 11) device().moveMouse(40, 24, 2);
    mouseCall(c.function, m2, m3, m4);
    EXPECT_EQ(m2, c.m2);
    EXPECT_EQ(m3, c.m3);
    EXPECT_EQ(m4, c.m4);
    EXPECT_EQ(device().calls.size() - callsBefore, c.called ? 1u : 0u);
  }
  EXPECT_EQ(mousePresent, 0);  // the generic call never changes the flags
  EXPECT_EQ(mouseCursorHidden, 0);
}

TEST_F(MouseTest, ReadingWithThreeThenMovingWithFourUsesTheOtherOrder) {
  device().attachMouse();
  device().moveMouse(80, 48, 1, 0);
  std::int16_t read = 3;
  std::int16_t move = 4;
  std::int16_t m2 = 0;
  std::int16_t m3 = 0;
  std::int16_t m4 = 0;
  mouseCall(read, m2, m3, m4);
  mouseCall(move, m2, m3, m4);
  // m2 (x) went to BX, which moving ignores: the cursor went to (y, buttons).
  EXPECT_EQ(device().lastMouseMoveX(), 48);
  EXPECT_EQ(device().lastMouseMoveY(), 1);
  EXPECT_EQ(device().calls.back().in.bx, 80);
}

TEST_F(MouseTest, SensitivityGoesOutAsBxCxDx) {
  device().attachMouse();
  std::int16_t function = 26;
  std::int16_t m2 = 10;
  std::int16_t m3 = 20;
  std::int16_t m4 = 70;
  mouseCall(function, m2, m3, m4);
  EXPECT_EQ(device().mouseSensitivity(0), 10);
  EXPECT_EQ(device().mouseSensitivity(1), 20);
  EXPECT_EQ(device().mouseSensitivity(2), 70);
  EXPECT_EQ(m2, 10);
}

TEST_F(MouseTest, TheGenericCallReachesTheDriverEvenWithoutDetection) {
  std::int16_t function = 0;
  std::int16_t m2 = 5;
  std::int16_t m3 = 5;
  std::int16_t m4 = 5;
  mouseCall(function, m2, m3, m4);  // no driver: AX and BX come back 0
  EXPECT_EQ(m2, 0);
  EXPECT_EQ(m3, 5);
  EXPECT_EQ(m4, 0);
  EXPECT_EQ(device().calls.size(), 1u);
}

}  // namespace
}  // namespace brivel
