// A small BGI-style drawing layer: a 640x480 screen of the 16 VGA colours, drawn into a
// framebuffer of palette indices and shown in a window when a display exists.
//
// Colours are palette indices 0-15 (higher bits are ignored). The background colour is the
// index cleardevice fills with, so getpixel reads it back as that index. Calls other than
// initgraph and closegraph made while graphics mode is closed draw nothing and leave
// grNoInitGraph (-1) for graphresult. Text reaches the screen through the console (at the
// text cursor, in 8x16 cells), not through these calls.
#pragma once

namespace brivel {
namespace bgi {

// Starts graphics mode (automatic choice: the 640x480 16-colour mode). driver and mode
// are filled in as the BGI does; path is where driver files would be looked for.
void initgraph(int* driver, int* mode, const char* path);
// Returns to text mode and closes the window.
void closegraph();
// Background colour (palette index 0-15) used by cleardevice.
void setbkcolor(int colour);
// Fills the whole screen with the background colour; moves the graphics position home.
void cleardevice();
// Colour of lines and outlines.
void setcolor(int colour);
// Fill pattern and fill colour used by bar3d: 0 fills with the background colour, any
// other pattern fills solid in the fill colour (hatched patterns are not drawn as hatches).
void setfillstyle(int pattern, int colour);
// Filled bar from (left, top) to (right, bottom), both corners included, outlined in the
// line colour, with a 3-D side of the given depth (rising at three quarters of it) and, when
// topFlag is nonzero, a top.
void bar3d(int left, int top, int right, int bottom, int depth, int topFlag);
// Palette index of one pixel; 0 outside the screen.
int getpixel(int x, int y);
// Result of the last graphics operation (0 = success), then reset to 0.
int graphresult();

}  // namespace bgi
}  // namespace brivel
