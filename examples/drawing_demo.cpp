// The BGI drawing calls: the twelve fill patterns, circles, ellipses, arcs, pie slices, a
// filled polygon, a flood fill, the line styles and text in the 8x8 and 8x16 fonts. Any
// key ends it (through the library's finish box).
//
// Without a display (no DISPLAY or WAYLAND_DISPLAY) no window opens: the drawing goes into
// the framebuffer alone, and the keys come from the terminal.
#include <brivel/devices/key_wait.h>
#include <brivel/frame/program_frame.h>
#include <brivel/graphics/graphics_mode.h>

#include "drawing_demo_picture.h"

int main() {
  brivel::startProgram();
  brivel::enterGraphics();
  drawing_demo::drawPicture();
  brivel::bgi::setcolor(brivel::bgi::WHITE);
  brivel::bgi::outtextxy(20, 440, "Press a key to finish.");
  brivel::waitKey();
  brivel::finishProgram();
}
