// The software mouse driver's answers to the PC mouse driver calls: reset, cursor show
// and hide, status, setting the position, the motion counters and the sensitivity.
#include "frame/platform/mouse_driver_model.h"

#include <algorithm>
#include <iterator>

namespace brivel {
namespace {

constexpr int kButtonBits = 0x7;
constexpr int kDefaultSensitivity = 50;

// The counters are 16-bit registers; keep them in that range so that a mouse moved far
// between two reads saturates instead of wrapping around to the other direction.
int addSaturated(int counter, int delta) { return std::clamp(counter + delta, -32768, 32767); }

// Keeps the low 16 bits, so a motion of -8 goes out as 0xFFF8.
std::uint16_t asRegister(int value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

}  // namespace

MouseDriverModel::MouseDriverModel(int width, int height, int gridX, int gridY, int buttonCount)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      gridX_(std::max(1, gridX)),
      gridY_(std::max(1, gridY)),
      buttonCount_(buttonCount) {
  reset();
}

void MouseDriverModel::setRange(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  placeAt(x_, y_);
}

void MouseDriverModel::placeAt(int x, int y) {
  // Clamps before snapping down: with width 640 and grid 8, 700 becomes 639, then 632.
  int nx = std::clamp(x, 0, width_ - 1) / gridX_ * gridX_;
  int ny = std::clamp(y, 0, height_ - 1) / gridY_ * gridY_;
  if (nx != x_ || ny != y_) ++changes_;
  x_ = nx;
  y_ = ny;
}

void MouseDriverModel::moveTo(int x, int y) {
  int oldX = x_, oldY = y_;
  placeAt(x, y);
  // Measures the snapped positions: on a grid of 8, moving from 0 to 5 adds nothing, to 13 adds 8.
  motionX_ = addSaturated(motionX_, x_ - oldX);
  motionY_ = addSaturated(motionY_, y_ - oldY);
}

void MouseDriverModel::setButtons(int mask) {
  mask &= kButtonBits;
  if (mask != buttons_) ++changes_;
  pressesUnseen_ |= mask & ~buttons_;
  buttons_ = mask;
}

void MouseDriverModel::reset() {
  showCounter_ = -1;
  // A 640 by 200 range with a grid of 8 gives (320, 96), as 100 snaps down.
  placeAt(width_ / 2, height_ / 2);
  motionX_ = motionY_ = 0;
  std::fill(std::begin(sensitivity_), std::end(sensitivity_), kDefaultSensitivity);
}

void MouseDriverModel::reportStatus(MouseRegisters& r) {
  r.bx = asRegister(buttons_ | pressesUnseen_);
  r.cx = asRegister(x_);
  r.dx = asRegister(y_);
  pressesUnseen_ = 0;
}

void MouseDriverModel::interrupt(MouseRegisters& r) {
  switch (r.ax) {
    case 0:
      reset();
      r.ax = 0xFFFF;
      r.bx = asRegister(buttonCount_);
      break;
    case 1:
      if (showCounter_ < 0) ++showCounter_;
      break;
    case 2:
      // Bounded so that a program hiding in a loop cannot wrap the counter around.
      if (showCounter_ > -32768) --showCounter_;
      break;
    case 3:
      reportStatus(r);
      break;
    case 4:
      placeAt(static_cast<std::int16_t>(r.cx), static_cast<std::int16_t>(r.dx));
      break;
    case 11:
      r.cx = asRegister(motionX_);
      r.dx = asRegister(motionY_);
      motionX_ = motionY_ = 0;
      break;
    case 26:
      sensitivity_[0] = static_cast<std::int16_t>(r.bx);
      sensitivity_[1] = static_cast<std::int16_t>(r.cx);
      sensitivity_[2] = static_cast<std::int16_t>(r.dx);
      break;
    default:
      break;
  }
}

}  // namespace brivel
