// The canvas's pixel, row and fill operations: clipping, write modes, line and fill
// patterns, and the changed rectangle it reports when it ends.
#include "graphics/canvas.h"

#include <algorithm>

#include "graphics/raster.h"

namespace brivel {
namespace {

constexpr int kXorMode = 1;
constexpr int kEmptyFill = 0;
constexpr int kSolidFill = 1;
constexpr int kUserFill = 12;
constexpr int kThickWidth = 3;

// The built-in patterns, EMPTY_FILL to CLOSE_DOT_FILL, each as it is named.
constexpr unsigned char kPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // thick horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // thin slashes, rising to the right
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // thick slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // light hatch: a grid of 4x4 squares
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // heavy cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaving lines
    {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00},  // widely spaced dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // closely spaced dots
};

// Pixels XORed by the canvas in use, one byte per screen pixel.
std::vector<std::uint8_t>& xorMarks() {
  static std::vector<std::uint8_t> marks(static_cast<std::size_t>(SCREEN_WIDTH * SCREEN_HEIGHT), 0);
  return marks;
}

}  // namespace

int saturated(std::int64_t value) {
  constexpr std::int64_t kFar = std::int64_t{1} << 29;
  return static_cast<int>(std::clamp(value, -kFar, kFar));
}

const unsigned char* fillPatternRows(const DrawingState& state) {
  if (state.fillPattern == kUserFill) return state.userPattern;
  return kPatterns[state.fillPattern];
}

Canvas::Canvas(GraphicsScreen& screen, Showing showing)
    : screen_(screen),
      pixels_(screen.framebuffer()),
      state_(screen.drawing),
      clip_(screen.drawing.clipArea()),
      showing_(showing) {}

Canvas::~Canvas() {
  // Only XOR drawing made the marks: a destructor must not be what first allocates them
  // (it cannot throw when memory runs out).
  if (!xored_.empty()) {
    std::vector<std::uint8_t>& marks = xorMarks();
    for (int at : xored_) marks[static_cast<std::size_t>(at)] = 0;
  }
  if (showing_ == Showing::SOON) screen_.showSoon();
  else screen_.show();
}

int Canvas::screenX(int x) const { return saturated(std::int64_t{x} + state_.viewport.left); }
int Canvas::screenY(int y) const { return saturated(std::int64_t{y} + state_.viewport.top); }

void Canvas::point(std::int64_t x, std::int64_t y, int colour) {
  if (x < clip_.left || x > clip_.right || y < clip_.top || y > clip_.bottom) return;
  pixels_.setPixel(static_cast<int>(x), static_cast<int>(y), colour);
}

void Canvas::linePoint(std::int64_t x, std::int64_t y) {
  if (state_.writeMode != kXorMode) return point(x, y, state_.lineColour);
  if (x < clip_.left || x > clip_.right || y < clip_.top || y > clip_.bottom) return;
  int at = static_cast<int>(y) * SCREEN_WIDTH + static_cast<int>(x);
  std::uint8_t& mark = xorMarks()[static_cast<std::size_t>(at)];
  if (mark != 0) return;
  mark = 1;
  xored_.push_back(at);
  int px = static_cast<int>(x), py = static_cast<int>(y);
  pixels_.setPixel(px, py, pixels_.pixel(px, py) ^ state_.lineColour);
}

void Canvas::styledLine(int x0, int y0, int x1, int y1) {
  bool thick = state_.thickness == kThickWidth;
  std::uint16_t pattern = state_.linePattern;
  forEachLinePixel(x0, y0, x1, y1, clip_, [&](std::int64_t x, std::int64_t y, std::int64_t step, bool alongX) {
    if ((pattern & (0x8000u >> (step % 16))) == 0) return;
    linePoint(x, y);
    if (!thick) return;
    // A thick line is three pixels across its main axis; its ends are cut square.
    if (alongX) linePoint(x, y - 1), linePoint(x, y + 1);
    else linePoint(x - 1, y), linePoint(x + 1, y);
  });
}

void Canvas::curvePoint(std::int64_t x, std::int64_t y) {
  point(x, y, state_.lineColour);
  if (state_.thickness != kThickWidth) return;
  // A thick curve: the pixel and its four neighbours, so that no step of the curve leaves a gap.
  point(x - 1, y, state_.lineColour), point(x + 1, y, state_.lineColour);
  point(x, y - 1, state_.lineColour), point(x, y + 1, state_.lineColour);
}

int Canvas::fillColourAt(int x, int y) const {
  if (state_.fillPattern == kSolidFill) return state_.fillColour;
  if (state_.fillPattern == kEmptyFill) return state_.backgroundColour;
  bool set = (fillPatternRows(state_)[y & 7] & (0x80 >> (x & 7))) != 0;
  return set ? state_.fillColour : state_.backgroundColour;
}

void Canvas::fillSpan(std::int64_t y, std::int64_t left, std::int64_t right) {
  if (y < clip_.top || y > clip_.bottom) return;
  int from = static_cast<int>(std::max<std::int64_t>(left, clip_.left));
  int to = static_cast<int>(std::min<std::int64_t>(right, clip_.right));
  if (from > to) return;
  int row = static_cast<int>(y);
  if (state_.fillPattern == kSolidFill || state_.fillPattern == kEmptyFill)
    return pixels_.fill(from, row, to, row, fillColourAt(from, row));
  // The row's eight colours, repeated along it.
  std::uint8_t colours[8];
  for (int bit = 0; bit < 8; ++bit) colours[bit] = static_cast<std::uint8_t>(fillColourAt(bit, row) & 0x0F);
  std::uint8_t* line = pixels_.data() + row * SCREEN_WIDTH;
  for (int x = from; x <= to; ++x) line[x] = colours[x & 7];
  pixels_.markDirty(from, row, to, row);
}

}  // namespace brivel
