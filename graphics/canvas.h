// One drawing call's access to the active page: the drawing state's colours, styles and
// clip area applied to pixels given in screen coordinates. A canvas lives for one call;
// when it ends the window is shown what changed (or soon, for a canvas made for a single
// pixel: see GraphicsScreen::showSoon).
//
// In XOR mode every pixel is XORed at most once per canvas, so a figure whose lines meet
// or overlap (a rectangle's corners, a thick line's sides) XORs each of its pixels once,
// and drawing it again restores the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/drawing_state.h"
#include "graphics/graphics_screen.h"

namespace brivel {

class Canvas {
 public:
  enum class Showing { AT_ONCE, SOON };
  explicit Canvas(GraphicsScreen& screen, Showing showing = Showing::AT_ONCE);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Viewport coordinates to screen coordinates (saturating far outside the screen, where
  // nothing is drawn anyway).
  int screenX(int x) const;
  int screenY(int y) const;
  const ClipArea& clip() const { return clip_; }
  Framebuffer& pixels() { return pixels_; }
  const DrawingState& state() const { return state_; }

  // One pixel in the colour, replacing what was there, when inside the clip area.
  void point(std::int64_t x, std::int64_t y, int colour);
  // One pixel of a line in the line colour, in the write mode.
  void linePoint(std::int64_t x, std::int64_t y);
  // A line in the line style, thickness and write mode.
  void styledLine(int x0, int y0, int x1, int y1);
  // One pixel of a curve in the line colour, in copy mode, widened by the thickness.
  void curvePoint(std::int64_t x, std::int64_t y);
  // The pixels from left to right of row y in the fill style, inside the clip area.
  void fillSpan(std::int64_t y, std::int64_t left, std::int64_t right);
  // The fill style's colour at a screen pixel.
  int fillColourAt(int x, int y) const;

 private:
  GraphicsScreen& screen_;
  Framebuffer& pixels_;
  const DrawingState& state_;
  ClipArea clip_;
  Showing showing_;
  std::vector<int> xored_;  // pixels XORed by this canvas, to forget when it ends
};

// A coordinate far off the screen brought within 2^29 of it, where sums of two of them
// stay exact in an int and nothing visible changes.
int saturated(std::int64_t value);

// The 8 rows of a fill pattern (EMPTY_FILL..USER_FILL); bit 7 of a row is its leftmost pixel.
const unsigned char* fillPatternRows(const DrawingState& state);

}  // namespace brivel
