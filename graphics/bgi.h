// A small BGI-style drawing layer: a 640x480 screen of the 16 VGA colours, drawn into a
// framebuffer of palette indices and shown in a window when a display exists.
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
// Fill pattern (1 = solid) and fill colour used by bar3d.
void setfillstyle(int pattern, int colour);
// Filled bar from (left, top) to (right, bottom), outlined in the line colour, with a 3-D
// side of the given depth and an optional top.
void bar3d(int left, int top, int right, int bottom, int depth, int topFlag);
// Palette index of one pixel; 0 outside the screen.
int getpixel(int x, int y);
// Result of the last graphics operation (0 = success).
int graphresult();

}  // namespace bgi
}  // namespace brivel
