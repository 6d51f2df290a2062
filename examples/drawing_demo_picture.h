// The picture of the drawing demo: the twelve fill patterns, the shapes, the line styles,
// text in both fonts and stars drawn pixel by pixel. The window test draws the same picture to compare the window's pixels
// with the framebuffer's.
#pragma once

#include <initializer_list>

#include <brivel/graphics/bgi.h>

namespace drawing_demo {

namespace bgi = brivel::bgi;

// One bar of each fill pattern, labelled with its number.
inline void drawFillPatterns() {
  // Text style and justification are shared drawing state. Centring puts each label under the
  // middle of its 36-pixel bar, and the function ends by restoring left justification, which
  // drawText relies on.
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1);
  bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
  for (int pattern = bgi::EMPTY_FILL; pattern <= bgi::CLOSE_DOT_FILL; ++pattern) {
    int left = 20 + pattern * 50;
    // Patterns 0 to 11 give colours 1 to 12, so no bar is drawn in background colour 0.
    bgi::setfillstyle(pattern, 1 + pattern % 15);
    bgi::setcolor(bgi::WHITE);
    bgi::bar3d(left, 50, left + 36, 90, 0, bgi::TOP_OFF);
    // Both digits are stored and a leading zero is skipped by starting one character later: 7 is
    // stored as 07 and shown as 7, while 11 is shown whole.
    char label[3] = {static_cast<char>('0' + pattern / 10), static_cast<char>('0' + pattern % 10), '\0'};
    bgi::outtextxy(left + 18, 96, pattern < 10 ? label + 1 : label);
  }
  bgi::settextjustify(bgi::LEFT_TEXT, bgi::TOP_TEXT);
}

inline void drawShapes() {
  bgi::setcolor(bgi::YELLOW);
  bgi::circle(60, 170, 40);
  bgi::setcolor(bgi::LIGHTCYAN);
  bgi::ellipse(170, 170, 0, 360, 55, 30);
  bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::THICK_WIDTH);
  bgi::setcolor(bgi::LIGHTRED);
  bgi::arc(280, 180, 20, 160, 45);
  // Back to thin lines, or the slice outlines and the later shapes would be thick too.
  bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
  bgi::setcolor(bgi::WHITE);
  bgi::setfillstyle(bgi::SOLID_FILL, bgi::GREEN);
  bgi::pieslice(380, 175, 30, 330, 40);
  bgi::setfillstyle(bgi::HATCH_FILL, bgi::MAGENTA);
  bgi::sector(490, 170, 200, 340, 60, 35);
  bgi::setfillstyle(bgi::XHATCH_FILL, bgi::LIGHTBLUE);
  bgi::fillellipse(590, 170, 35, 25);
}

inline void drawPolygonsAndFlood() {
  // The points visit every second tip, so the edges cross into a star; fillpoly joins the last
  // point to the first.
  const int star[] = {80, 230, 100, 290, 45, 252, 115, 252, 60, 290};
  bgi::setcolor(bgi::WHITE);
  bgi::setfillstyle(bgi::SOLID_FILL, bgi::BROWN);
  bgi::fillpoly(5, star);
  // drawpoly does not close its outline, so the first corner is repeated as the sixth point.
  const int house[] = {150, 300, 150, 250, 185, 225, 220, 250, 220, 300, 150, 300};
  bgi::setcolor(bgi::LIGHTGREEN);
  bgi::drawpoly(6, house);
  bgi::rectangle(172, 270, 198, 300);
  bgi::setfillstyle(bgi::SLASH_FILL, bgi::LIGHTGREEN);
  // The fill starts left of the door and stops at light green, so the walls and the door frame
  // must both have that colour and be drawn without gaps.
  bgi::floodfill(160, 260, bgi::LIGHTGREEN);
}

// A line of each style, thin and thick.
inline void drawLineStyles() {
  for (int style = bgi::SOLID_LINE; style <= bgi::USERBIT_LINE; ++style)
    for (int thickness : {bgi::NORM_WIDTH, bgi::THICK_WIDTH}) {
      int y = 232 + style * 14 + (thickness == bgi::THICK_WIDTH ? 6 : 0);
      bgi::setlinestyle(style, 0xF0F0u, thickness);
      bgi::setcolor(bgi::LIGHTGRAY);
      bgi::line(250, y, 440, y);
    }
  bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
  bgi::setcolor(bgi::CYAN);
  // The two x values always add up to 1080, so the lines all cross at (540, 265).
  for (int i = 0; i < 16; ++i) bgi::line(460 + i * 10, 230, 620 - i * 10, 300);
}

inline void drawText() {
  bgi::setcolor(bgi::WHITE);
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 3);
  bgi::outtextxy(20, 10, "brivel draws");
  bgi::setcolor(bgi::YELLOW);
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1);
  bgi::outtextxy(20, 330, "The 8x8 font, size 1: ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 2);
  bgi::outtextxy(20, 345, "size 2: Hello, BGI!");
  bgi::setcolor(bgi::LIGHTGREEN);
  bgi::settextstyle(bgi::CONSOLE_FONT, bgi::HORIZ_DIR, 1);
  bgi::outtextxy(20, 370, "The CP437 8x16 font: \xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB \x03\x04\x05\x06 \xE0\xE1\xE2\xE3");
  bgi::settextstyle(bgi::CONSOLE_FONT, bgi::HORIZ_DIR, 2);
  bgi::outtextxy(20, 392, "size 2");
  bgi::setcolor(bgi::LIGHTMAGENTA);
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::VERT_DIR, 2);
  bgi::outtextxy(600, 320, "upwards");
  // Leaves plain horizontal text for whatever the caller writes next.
  bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 1);
}

// A band of stars, pixel by pixel, in every colour.
inline void drawStars() {
  // A fixed seed gives the same stars on every run, so two drawings can be compared.
  unsigned seed = 12345;
  for (int star = 0; star < 400; ++star) {
    seed = seed * 1103515245u + 12345u;
    // The shifts drop the low bits, which repeat quickly in this kind of generator. x stays within
    // 300 to 619 and y within 430 to 469.
    int x = 300 + static_cast<int>((seed >> 8) % 320), y = 430 + static_cast<int>((seed >> 20) % 40);
    bgi::putpixel(x, y, 1 + star % 15);
  }
}

inline void drawPicture() {
  drawFillPatterns();
  drawShapes();
  drawPolygonsAndFlood();
  drawLineStyles();
  drawText();
  drawStars();
}

}  // namespace drawing_demo
