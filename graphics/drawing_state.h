// What the BGI calls remember between calls: colours, styles, the viewport, the graphics
// position, the text style, the palette and the last arc. initgraph starts from these
// defaults.
#pragma once

#include <cstdint>

#include "graphics/framebuffer.h"

namespace brivel {

// The area drawing may touch, in screen coordinates, both corners included.
struct ClipArea {
  int left = 0;
  int top = 0;
  int right = SCREEN_WIDTH - 1;
  int bottom = SCREEN_HEIGHT - 1;
  bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct Viewport {
  int left = 0;
  int top = 0;
  int right = SCREEN_WIDTH - 1;
  int bottom = SCREEN_HEIGHT - 1;
  bool clip = true;
};

struct ArcPoints {
  int x = 0, y = 0;
  int startX = 0, startY = 0;
  int endX = 0, endY = 0;
};

struct DrawingState {
  int lineColour = 15;
  int fillPattern = 1;
  int fillColour = 15;
  int backgroundColour = 0;
  unsigned char userPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

  int lineStyle = 0;
  unsigned userLinePattern = 0xFFFF;
  std::uint16_t linePattern = 0xFFFF;  // the style's 16 pixels, bit 15 first
  int thickness = 1;
  int writeMode = 0;

  Viewport viewport;
  int x = 0;  // the graphics position, in viewport coordinates
  int y = 0;

  int font = 0;
  int direction = 0;
  int charSize = 1;
  int horizontalJustify = 0;
  int verticalJustify = 2;

  // EGA colour codes of the 16 palette indices.
  std::uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  // The VGA's 64 colour registers an EGA colour code stands for, as 0xRRGGBB; 0 until
  // initgraph fills them with the EGA's colours.
  std::uint32_t colourRegisters[64] = {};
  ArcPoints lastArc;

  // Where drawing may go: the viewport when it clips, else the whole screen.
  ClipArea clipArea() const {
    if (!viewport.clip) return ClipArea{};
    return ClipArea{viewport.left, viewport.top, viewport.right, viewport.bottom};
  }
};

}  // namespace brivel
