// The graphics screen's memory: 640x480 pixels, each a palette index 0-15, and the
// rectangle changed since it was last shown.
#pragma once

#include <cstdint>
#include <vector>

namespace brivel {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;

// The 16 colours of the VGA's default palette, as 0xRRGGBB.
extern const std::uint32_t VGA_PALETTE[16];

struct Rectangle {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

class Framebuffer {
 public:
  Framebuffer();

  // Palette index at (x, y); 0 outside the screen.
  int pixel(int x, int y) const;
  void setPixel(int x, int y, int colour);
  // Fills the rectangle with corners (left, top) and (right, bottom), both included, in
  // either order; parts outside the screen are cut off.
  void fill(int left, int top, int right, int bottom, int colour);
  void fillAll(int colour) { fill(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, colour); }
  // One CP437 glyph of the 8x16 font with its top left at (x, y): set bits in the
  // foreground colour, the rest of the cell in the background colour.
  void drawGlyph(int x, int y, unsigned char character, int foreground, int background);
  // Moves the whole picture up by the given number of pixel rows and fills the rows that
  // come free at the bottom.
  void scrollUp(int rows, int colour);

  const std::uint8_t* data() const { return pixels_.data(); }
  int pitch() const { return SCREEN_WIDTH; }

  std::uint8_t* data() { return pixels_.data(); }
  // The area changed since takeDirty() last ran.
  Rectangle takeDirty();
  // Marks the whole screen changed (after writing through data(), or to show it afresh).
  void markAllDirty() { markDirty(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1); }
  // Marks the rectangle, both corners included and on the screen, changed.
  void markDirty(int left, int top, int right, int bottom);

 private:
  std::vector<std::uint8_t> pixels_;
  int dirtyLeft_ = SCREEN_WIDTH;
  int dirtyTop_ = SCREEN_HEIGHT;
  int dirtyRight_ = -1;
  int dirtyBottom_ = -1;
};

}  // namespace brivel
