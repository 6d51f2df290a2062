// The BGI's images: getimage copies a rectangle of the active page into the caller's
// memory, putimage combines it with the screen. An image is 4 bytes of size (width - 1 and
// height - 1, 16 bits each, low byte first) and then one palette index a pixel, row by row.
#include <brivel/graphics/bgi.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "graphics/bgi_internal.h"
#include "graphics/canvas.h"

namespace brivel {
namespace bgi {
namespace {

constexpr unsigned kHeaderBytes = 4;
constexpr int kLargestSide = 65536;  // what 16 bits of width - 1 can hold
constexpr std::uint64_t kLargestSize = 0xFFFFFFFFu;  // what imagesize's unsigned can say

struct Extent {
  int left, top, width, height;
};

// The rectangle's corners in order, or false when a side is longer than an image can hold.
bool extentOf(int left, int top, int right, int bottom, Extent& extent) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  std::int64_t width = std::int64_t{right} - left + 1, height = std::int64_t{bottom} - top + 1;
  if (width > kLargestSide || height > kLargestSide) return false;
  if (kHeaderBytes + static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kLargestSize) return false;
  extent = Extent{left, top, static_cast<int>(width), static_cast<int>(height)};
  return true;
}

void writeSide(std::uint8_t* at, int side) {
  at[0] = static_cast<std::uint8_t>((side - 1) & 0xFF);
  at[1] = static_cast<std::uint8_t>((side - 1) >> 8);
}

int readSide(const std::uint8_t* at) { return (at[0] | at[1] << 8) + 1; }

// One row of the image combined into one row of the screen by the operation.
template <typename Combine>
void combineRow(std::uint8_t* screen, const std::uint8_t* image, int count, Combine combine) {
  for (int i = 0; i < count; ++i) screen[i] = static_cast<std::uint8_t>(combine(screen[i], image[i] & 0x0F) & 0x0F);
}

void putRow(std::uint8_t* screen, const std::uint8_t* image, int count, int op) {
  switch (op) {
    case XOR_PUT: return combineRow(screen, image, count, [](int s, int i) { return s ^ i; });
    case OR_PUT: return combineRow(screen, image, count, [](int s, int i) { return s | i; });
    case AND_PUT: return combineRow(screen, image, count, [](int s, int i) { return s & i; });
    case NOT_PUT: return combineRow(screen, image, count, [](int, int i) { return ~i; });
    default: return combineRow(screen, image, count, [](int, int i) { return i; });
  }
}

}  // namespace

unsigned imagesize(int left, int top, int right, int bottom) {
  Extent extent{};
  if (!extentOf(left, top, right, bottom, extent)) {
    noteError();
    return 0;
  }
  return kHeaderBytes + static_cast<unsigned>(extent.width) * static_cast<unsigned>(extent.height);
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  Extent extent{};
  if (bitmap == nullptr || !extentOf(left, top, right, bottom, extent)) return noteError();
  auto* bytes = static_cast<std::uint8_t*>(bitmap);
  writeSide(bytes, extent.width);
  writeSide(bytes + 2, extent.height);
  std::uint8_t* out = bytes + kHeaderBytes;
  const Framebuffer& pixels = screen->framebuffer();
  const Viewport& viewport = screen->drawing.viewport;
  for (int row = 0; row < extent.height; ++row)
    for (int column = 0; column < extent.width; ++column)
      *out++ = static_cast<std::uint8_t>(pixels.pixel(static_cast<int>(std::int64_t{extent.left} + column + viewport.left),
                                                      static_cast<int>(std::int64_t{extent.top} + row + viewport.top)));
}

void putimage(int left, int top, const void* bitmap, int op) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  if (bitmap == nullptr || op < COPY_PUT || op > NOT_PUT) return noteError();
  const auto* bytes = static_cast<const std::uint8_t*>(bitmap);
  int width = readSide(bytes), height = readSide(bytes + 2);
  const std::uint8_t* in = bytes + kHeaderBytes;
  Canvas canvas(*screen);
  const ClipArea& clip = canvas.clip();
  std::int64_t x0 = canvas.screenX(left), y0 = canvas.screenY(top);
  // Only the rows and columns inside the clip area are visited.
  int firstRow = static_cast<int>(std::clamp<std::int64_t>(clip.top - y0, 0, height));
  int lastRow = static_cast<int>(std::clamp<std::int64_t>(clip.bottom - y0, -1, height - 1));
  int firstColumn = static_cast<int>(std::clamp<std::int64_t>(clip.left - x0, 0, width));
  int lastColumn = static_cast<int>(std::clamp<std::int64_t>(clip.right - x0, -1, width - 1));
  if (firstRow > lastRow || firstColumn > lastColumn) return;
  Framebuffer& pixels = canvas.pixels();
  for (int row = firstRow; row <= lastRow; ++row) {
    std::uint8_t* line = pixels.data() + (y0 + row) * SCREEN_WIDTH + x0;
    const std::uint8_t* source = in + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    putRow(line + firstColumn, source + firstColumn, lastColumn - firstColumn + 1, op);
  }
  pixels.markDirty(static_cast<int>(x0 + firstColumn), static_cast<int>(y0 + firstRow),
                   static_cast<int>(x0 + lastColumn), static_cast<int>(y0 + lastRow));
}

}  // namespace bgi
}  // namespace brivel
