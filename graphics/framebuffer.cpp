// The framebuffer's pixel and row access and the bookkeeping of its changed rectangle.
#include "graphics/framebuffer.h"

#include <algorithm>
#include <cstring>

#include "graphics/font8x16.h"

namespace brivel {

// The VGA's power-on palette for the 16-colour modes.
const std::uint32_t VGA_PALETTE[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {

// Keeps the low four bits, so every stored value is a valid palette index: 16 becomes 0 and -1
// becomes 15.
std::uint8_t asIndex(int colour) { return static_cast<std::uint8_t>(colour & 0x0F); }

bool onScreen(int x, int y) { return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT; }

}  // namespace

Framebuffer::Framebuffer() : pixels_(static_cast<std::size_t>(SCREEN_WIDTH * SCREEN_HEIGHT), 0) {}

int Framebuffer::pixel(int x, int y) const {
  return onScreen(x, y) ? pixels_[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] : 0;
}

void Framebuffer::setPixel(int x, int y, int colour) {
  if (!onScreen(x, y)) return;
  // Rows lie one after another without gaps, so (3, 2) is at 2 * 640 + 3 = 1283.
  pixels_[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] = asIndex(colour);
  markDirty(x, y, x, y);
}

void Framebuffer::fill(int left, int top, int right, int bottom, int colour) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, SCREEN_WIDTH - 1);
  bottom = std::min(bottom, SCREEN_HEIGHT - 1);
  // Catches rectangles wholly off the screen: with left 700, right is cut to 639. Going on would
  // turn a negative width into a huge memset length.
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y)
    std::memset(&pixels_[static_cast<std::size_t>(y * SCREEN_WIDTH + left)], asIndex(colour),
                static_cast<std::size_t>(right - left + 1));
  markDirty(left, top, right, bottom);
}

void Framebuffer::drawGlyph(int x, int y, unsigned char character, int foreground, int background) {
  const unsigned char* rows = FONT_8X16[character];
  for (int row = 0; row < CELL_HEIGHT; ++row)
    for (int column = 0; column < CELL_WIDTH; ++column) {
      bool set = (rows[row] & (0x80 >> column)) != 0;
      if (onScreen(x + column, y + row))
        pixels_[static_cast<std::size_t>((y + row) * SCREEN_WIDTH + x + column)] =
            asIndex(set ? foreground : background);
    }
  // Cut to the screen because markDirty does not clip. A cell wholly outside gives reversed
  // corners, such as left 640 and right 639, which markDirty ignores.
  markDirty(std::max(x, 0), std::max(y, 0), std::min(x + CELL_WIDTH - 1, SCREEN_WIDTH - 1),
            std::min(y + CELL_HEIGHT - 1, SCREEN_HEIGHT - 1));
}

void Framebuffer::scrollUp(int rows, int colour) {
  // Keeps both row counts below from going negative; at 480 nothing is moved and the whole screen
  // is filled.
  rows = std::clamp(rows, 0, SCREEN_HEIGHT);
  // Source and destination overlap unless at least half the screen scrolls, hence memmove.
  std::memmove(pixels_.data(), pixels_.data() + rows * SCREEN_WIDTH,
               static_cast<std::size_t>((SCREEN_HEIGHT - rows) * SCREEN_WIDTH));
  std::memset(pixels_.data() + (SCREEN_HEIGHT - rows) * SCREEN_WIDTH, asIndex(colour),
              static_cast<std::size_t>(rows * SCREEN_WIDTH));
  markDirty(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
}

// Grows one bounding box, so two changed pixels in opposite corners mark the whole screen.
void Framebuffer::markDirty(int left, int top, int right, int bottom) {
  if (left > right || top > bottom) return;
  dirtyLeft_ = std::min(dirtyLeft_, left);
  dirtyTop_ = std::min(dirtyTop_, top);
  dirtyRight_ = std::max(dirtyRight_, right);
  dirtyBottom_ = std::max(dirtyBottom_, bottom);
}

// Hands over the box and resets it to inverted limits, so the next markDirty sets all four edges
// by min and max. With nothing marked, the width is -1 - 640 + 1 = -640, which Rectangle::empty
// reports as empty.
Rectangle Framebuffer::takeDirty() {
  Rectangle area{dirtyLeft_, dirtyTop_, dirtyRight_ - dirtyLeft_ + 1, dirtyBottom_ - dirtyTop_ + 1};
  dirtyLeft_ = SCREEN_WIDTH;
  dirtyTop_ = SCREEN_HEIGHT;
  dirtyRight_ = dirtyBottom_ = -1;
  return area;
}

}  // namespace brivel
