// The mouse driver calls, each put into the driver's registers (AX, BX, CX, DX) and
// answered by the console's mouse driver.
#include <brivel/devices/mouse.h>

#include <ostream>

#include "frame/platform/console_internals.h"
#include <brivel/frame/program_end.h>

namespace brivel {

std::int16_t mousePresent = 0;
std::int16_t mouseCursorHidden = 0;

namespace {

constexpr std::uint16_t DRIVER_INSTALLED = 0xFFFF;

enum DriverFunction : std::uint16_t {
  RESET = 0,
  SHOW_CURSOR = 1,
  HIDE_CURSOR = 2,
  STATUS = 3,
  MOVE_CURSOR = 4,
  MOTION_COUNTERS = 11,
  SENSITIVITY = 26,
};

// The registers are unsigned and the public interface signed; the bits pass through unchanged, so
// -1 goes out as 0xFFFF and 0xFFFF comes back as -1.
std::uint16_t reg(std::int16_t value) { return static_cast<std::uint16_t>(value); }
std::int16_t value(std::uint16_t reg) { return static_cast<std::int16_t>(reg); }

MouseRegisters callDriver(std::uint16_t function, std::uint16_t bx = 0, std::uint16_t cx = 0,
                          std::uint16_t dx = 0) {
  // One struct carries both directions: the call overwrites the arguments with the results.
  MouseRegisters registers;
  registers.ax = function;
  registers.bx = bx;
  registers.cx = cx;
  registers.dx = dx;
  consoleMouseInterrupt(registers);
  return registers;
}

}  // namespace

std::int16_t detectMouse() {
  // The cursor starts hidden after a reset, whether or not a driver answers.
  mouseCursorHidden = 1;
  MouseRegisters answer = callDriver(RESET);
  mousePresent = answer.ax == DRIVER_INSTALLED ? 1 : 0;
  return mousePresent;
}

void showMouse() {
  if (mousePresent == 0) return;
  mouseCursorHidden = 0;
  callDriver(SHOW_CURSOR);
}

void hideMouse() {
  if (mousePresent == 0) return;
  mouseCursorHidden = 1;
  callDriver(HIDE_CURSOR);
}

void hideMouseIfShown() {
  // hideMouse calls the driver on every use; this test skips the call when the flag already says
  // hidden.
  if (mousePresent != 0 && mouseCursorHidden == 0) hideMouse();
}

void getMouseStatus(std::int16_t& x, std::int16_t& y, std::int16_t& buttons) {
  // Zeros let pollers run without a mouse: they see no button and no movement.
  if (mousePresent == 0) {
    x = 0;
    y = 0;
    buttons = 0;
    return;
  }
  MouseRegisters answer = callDriver(STATUS);
  x = value(answer.cx);
  y = value(answer.dx);
  buttons = value(answer.bx);
}

void setMousePosition(const std::int16_t& x, const std::int16_t& y) {
  const std::int16_t extra = 0;
  setMousePosition(x, y, extra);
}

void setMousePosition(const std::int16_t& x, const std::int16_t& y, const std::int16_t& extra) {
  if (mousePresent == 0) return;
  // The position travels in CX and DX, and extra fills BX.
  callDriver(MOVE_CURSOR, reg(extra), reg(x), reg(y));
}

// Arguments go to the driver as m2 -> BX, m3 -> CX, m4 -> DX; results come back with the
// primary ones first (CX -> m2, DX -> m3, BX -> m4), so the two directions differ.
void mouseCall(const std::int16_t& function, std::int16_t& m2, std::int16_t& m3,
               std::int16_t& m4) {
  switch (function) {
    case RESET: {
      MouseRegisters answer = callDriver(RESET);
      // An installed driver's 0xFFFF reaches the caller as -1; m3 keeps its value.
      m2 = value(answer.ax);
      m4 = value(answer.bx);
      break;
    }
    case SHOW_CURSOR:
    case HIDE_CURSOR:
      callDriver(static_cast<std::uint16_t>(function));
      break;
    case STATUS: {
      MouseRegisters answer = callDriver(STATUS);
      m2 = value(answer.cx);
      m3 = value(answer.dx);
      m4 = value(answer.bx);
      break;
    }
    case MOVE_CURSOR:
    case SENSITIVITY:
      callDriver(static_cast<std::uint16_t>(function), reg(m2), reg(m3), reg(m4));
      break;
    case MOTION_COUNTERS: {
      MouseRegisters answer = callDriver(MOTION_COUNTERS);
      m2 = value(answer.cx);
      m3 = value(answer.dx);
      break;
    }
    default:
      break;  // not a function of the driver: no call
  }
}

void mouseError() {
  consoleOut() << "Mouse error" << std::endl;
  finishProgram(0);
}

}  // namespace brivel
