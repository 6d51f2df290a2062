// The state of a software mouse driver that answers the PC mouse driver's calls.
//
// The real devices have no PC mouse driver behind them, so they keep one of these and feed
// it what their mouse reports (the terminal's mouse reports, in text units of 8 per cell;
// the graphics window's mouse, in pixels). Programs then talk to it through
// consoleMouseInterrupt exactly as they would talk to the driver:
//
//   0  reset: AX = 0xFFFF (a driver is present), BX = button count. The cursor is hidden
//      (show counter -1), it moves to the middle of the screen, the motion counters and
//      the sensitivity go back to their defaults (50, 50, 50). Buttons held stay held.
//   1  show: the show counter goes up, but never above 0 (the driver's rule, so one hide
//      always hides again). The cursor is visible while the counter is >= 0.
//   2  hide: the show counter goes down.
//   3  status: BX = button mask (bit 0 left, bit 1 right, bit 2 middle), CX = x, DX = y.
//      A button pressed since the previous status reads as held in this one even when its
//      release came too: a press and release that arrive together (one read of the
//      terminal, one batch of window events) are still seen by a poll, so the click counts.
//   4  set position: CX = x, DX = y, clamped to the screen range and snapped to the grid.
//      The motion counters are not touched: they count the mouse's own movement.
//   11 motion counters: CX and DX = the movement reported since the previous read (or the
//      reset), as signed 16-bit values; reading sets them back to 0.
//   26 set sensitivity: BX horizontal, CX vertical, DX double-speed threshold. The values
//      are kept (and readable) but do not scale movement: the reports are absolute
//      positions, so there is no relative motion to scale.
//
// Any other function leaves the registers as they are. Coordinates are the driver's own:
// 0..width-1 and 0..height-1, in steps of the grid (8 in text mode, 1 in pixels).
#pragma once

#include <cstdint>

#include "frame/platform/console_internals.h"

namespace brivel {

class MouseDriverModel {
 public:
  // width and height are the screen range in driver units; gridX and gridY the step the
  // position moves in (a text cell is 8 units wide and 8 high).
  explicit MouseDriverModel(int width = 640, int height = 200, int gridX = 8, int gridY = 8,
                            int buttonCount = 3);

  // A new screen range (the terminal was resized, the window opened); the position is
  // clamped into it.
  void setRange(int width, int height);

  // --- what the mouse reports ---------------------------------------------------------
  // The mouse now stands at (x, y) in driver units; clamped to the screen range. The
  // movement is added to the motion counters.
  void moveTo(int x, int y);
  // The buttons now held: bit 0 left, bit 1 right, bit 2 middle (other bits are dropped).
  // A button that goes down is remembered until a status call has reported it.
  void setButtons(int mask);

  // --- the driver call ----------------------------------------------------------------
  void interrupt(MouseRegisters& registers);

  // --- inspection ---------------------------------------------------------------------
  int x() const { return x_; }
  int y() const { return y_; }
  // The buttons held now (not what the next status reports: that adds unseen presses).
  int buttons() const { return buttons_; }
  int showCounter() const { return showCounter_; }
  bool cursorVisible() const { return showCounter_ >= 0; }
  int sensitivity(int which) const { return sensitivity_[which < 0 || which > 2 ? 0 : which]; }
  // Goes up whenever position or buttons change, so a waiting device can tell that the
  // mouse state changed since it last looked.
  std::uint64_t changeCount() const { return changes_; }

 private:
  void reset();
  void placeAt(int x, int y);
  void reportStatus(MouseRegisters& registers);

  int width_;
  int height_;
  int gridX_;
  int gridY_;
  int buttonCount_;
  int x_ = 0;
  int y_ = 0;
  int buttons_ = 0;
  int pressesUnseen_ = 0;  // buttons pressed since the last status call
  int showCounter_ = -1;
  int motionX_ = 0;
  int motionY_ = 0;
  int sensitivity_[3] = {50, 50, 50};
  std::uint64_t changes_ = 0;
};

}  // namespace brivel
