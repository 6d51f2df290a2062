// Graphics mode: a 640 x 480 window with the 16 VGA colours, text written at the text
// cursor in 8 x 16 cells, keys and clicks read from the window, and the program's finish
// with its "Press any key..." box on the graphics screen. Esc goes on to the finish;
// closing the window ends the program at once.
//
// Without a display (no DISPLAY or WAYLAND_DISPLAY) no window opens: the drawing goes into
// the framebuffer alone, and the keys come from the terminal.
#include <cstdlib>
#include <iostream>

#include <brivel/devices/key_wait.h>
#include <brivel/devices/mouse.h>
#include <brivel/frame/console_helpers.h>
#include <brivel/frame/platform/console_platform.h>
#include <brivel/frame/program_frame.h>
#include <brivel/graphics/bgi.h>
#include <brivel/graphics/graphics_mode.h>

namespace {

using namespace brivel;

// One bar of each colour, with a 3-D side and top, outlined in white.
void drawColourChart() {
  bgi::setcolor(15);
  for (int colour = 0; colour < 16; ++colour) {
    int left = 24 + colour * 37;
    bgi::setfillstyle(1, colour);
    bgi::bar3d(left, 120, left + 24, 240, 6, 1);
  }
}

void report(const char* what, std::int16_t a, std::int16_t b) {
  setPosition(1, 18);
  std::cout << what << ' ' << a;
  if (b >= 0) std::cout << ", " << b;
  consoleClearLineEnd();
  std::cout << std::flush;
}

}  // namespace

int main() {
  startProgram();
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    std::cout << "No display here: graphics go into the framebuffer alone. Esc, then any key, ends." << std::endl;
  enterGraphics();
  drawColourChart();
  setPosition(1, 2);
  std::cout << "brivel graphics mode: 640 x 480, 16 colours, text in 8 x 16 cells" << std::flush;
  setPosition(1, 4);
  std::cout << "Type keys or click in the window. Esc: finish. The close button: quit." << std::flush;
  detectMouse();
  showMouse();
  for (;;) {
    std::int16_t code = waitKey(-1);  // any key or mouse event
    if (code == KEY_ESCAPE) break;
    if (code == MOUSE_MOVED) continue;
    if (code < 0) {
      std::int16_t x = 0, y = 0, buttons = 0;
      getMouseStatus(x, y, buttons);
      report("click at pixel", x, y);
    } else {
      report("key code", code, -1);
    }
  }
  hideMouse();
  finishProgram();
}
