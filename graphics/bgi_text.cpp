// The BGI's text: the 8x8 bitmap font (the default style) and the CP437 8x16 font, scaled
// 1 to 10 times, left to right or bottom to top, justified around the given point.
#include <brivel/graphics/bgi.h>

#include <algorithm>
#include <cstring>

#include "graphics/bgi_internal.h"
#include "graphics/canvas.h"
#include "graphics/font8x16.h"
#include "graphics/font8x8.h"

namespace brivel {
namespace bgi {
namespace {

constexpr int kLargestSize = 10;

int glyphHeight(const DrawingState& state) { return state.font == CONSOLE_FONT ? 16 : 8; }

const unsigned char* glyphRows(const DrawingState& state, unsigned char character) {
  return state.font == CONSOLE_FONT ? FONT_8X16[character] : FONT_8X8[character];
}

std::int64_t along(const DrawingState& state, const char* text) {
  return std::int64_t{8} * state.charSize * static_cast<std::int64_t>(std::strlen(text));
}

std::int64_t across(const DrawingState& state) { return std::int64_t{glyphHeight(state)} * state.charSize; }

// Where the text's box starts on one axis: justified 0 at its first pixel, 1 around its
// middle, 2 with its last pixel at the point.
std::int64_t boxStart(std::int64_t at, std::int64_t length, int justify, bool lastAtStart) {
  int fromStart = lastAtStart ? 2 - justify : justify;
  if (fromStart == 0) return at;
  if (fromStart == 1) return at - length / 2;
  return at - length + 1;
}

// One glyph pixel, size x size screen pixels, at the box position.
void block(Canvas& canvas, std::int64_t x, std::int64_t y, int size) {
  for (int dy = 0; dy < size; ++dy)
    for (int dx = 0; dx < size; ++dx) canvas.point(x + dx, y + dy, canvas.state().lineColour);
}

void drawGlyph(Canvas& canvas, std::int64_t left, std::int64_t top, std::int64_t length, std::int64_t index,
               unsigned char character) {
  const DrawingState& state = canvas.state();
  const unsigned char* rows = glyphRows(state, character);
  int size = state.charSize;
  for (int row = 0; row < glyphHeight(state); ++row)
    for (int column = 0; column < 8; ++column) {
      if ((rows[row] & (0x80 >> column)) == 0) continue;
      std::int64_t step = (index * 8 + column) * size;
      // Vertical text is turned a quarter left: it reads upwards, the glyphs' tops to the left.
      if (state.direction == VERT_DIR) block(canvas, left + row * size, top + length - step - size, size);
      else block(canvas, left + step, top + row * size, size);
    }
}

void drawText(GraphicsScreen& screen, int x, int y, const char* text) {
  Canvas canvas(screen);
  const DrawingState& state = screen.drawing;
  bool vertical = state.direction == VERT_DIR;
  std::int64_t length = along(state, text), height = across(state);
  std::int64_t width = vertical ? height : length, tall = vertical ? length : height;
  // The vertical justification names the bottom first (BOTTOM_TEXT is 0).
  std::int64_t left = boxStart(canvas.screenX(x), width, state.horizontalJustify, false);
  std::int64_t top = boxStart(canvas.screenY(y), tall, state.verticalJustify, true);
  if (left > canvas.clip().right || top > canvas.clip().bottom) return;
  for (std::size_t i = 0; text[i] != '\0'; ++i)
    drawGlyph(canvas, left, top, length, static_cast<std::int64_t>(i), static_cast<unsigned char>(text[i]));
}

}  // namespace

void settextstyle(int font, int direction, int charsize) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  if (font < DEFAULT_FONT || font > CONSOLE_FONT) {
    lastResult() = grInvalidFontNum;
    return;
  }
  if (direction != HORIZ_DIR && direction != VERT_DIR) return noteError();
  DrawingState& state = screen->drawing;
  bool stroked = font != DEFAULT_FONT && font != CONSOLE_FONT;
  if (stroked) lastResult() = grFontNotFound;
  state.font = stroked ? DEFAULT_FONT : font;
  state.direction = direction;
  state.charSize = std::clamp(charsize, 1, kLargestSize);
}

void settextjustify(int horiz, int vert) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr) return;
  if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) return noteError();
  screen->drawing.horizontalJustify = horiz;
  screen->drawing.verticalJustify = vert;
}

void gettextsettings(textsettingstype* settings) {
  if (settings == nullptr) return;
  const DrawingState& state = graphicsScreen().drawing;
  *settings = textsettingstype{state.font, state.direction, state.charSize, state.horizontalJustify,
                               state.verticalJustify};
}

void outtextxy(int x, int y, const char* text) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr || text == nullptr) return;
  drawText(*screen, x, y, text);
}

void outtext(const char* text) {
  GraphicsScreen* screen = openScreen();
  if (screen == nullptr || text == nullptr) return;
  DrawingState& state = screen->drawing;
  drawText(*screen, state.x, state.y, text);
  if (state.direction == HORIZ_DIR && state.horizontalJustify == LEFT_TEXT)
    state.x = static_cast<int>(std::min<std::int64_t>(state.x + along(state, text), 1 << 30));
}

int textwidth(const char* text) {
  if (text == nullptr) return 0;
  return static_cast<int>(std::min<std::int64_t>(along(graphicsScreen().drawing, text), 1 << 30));
}

int textheight(const char*) { return static_cast<int>(across(graphicsScreen().drawing)); }

}  // namespace bgi
}  // namespace brivel
