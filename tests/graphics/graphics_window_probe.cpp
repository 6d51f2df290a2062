// The program the window tests run under Xvfb: graphics mode in a real window with a known
// picture, then it reports on stderr every key byte it reads ("key N") and every change of
// the mouse ("mouse X Y BUTTONS"). 'q' ends it through quitProgram(7), 'f' through
// finishProgram(5), whose pause box is then answered in the window.
//
//   graphics_window_probe [framebuffer-dump-file [demo]]
//
// The dump is the visual page as 640x480 palette indices, written once the picture is
// drawn, before "ready" is reported. With "demo" the picture is the drawing demo's, drawn
// on the second page while the first is shown, then shown by a page flip, with palette
// index 7 (light grey) turned to the EGA's red, and a row of single pixels drawn after.
#include <cstdio>
#include <iostream>
#include <string>

#include "frame/platform/console_internals.h"
#include "frame/platform/graphics_window.h"
#include <brivel/frame/program_frame.h>
#include <brivel/graphics/bgi.h>
#include <brivel/graphics/graphics_mode.h>
#include "graphics/graphics_screen.h"
#include "examples/drawing_demo_picture.h"

namespace {

using namespace brivel;

void drawPicture() {
  bgi::setcolor(14);
  bgi::setfillstyle(1, 1);
  bgi::bar3d(100, 100, 300, 200, 20, 1);
  bgi::setcolor(13);
  bgi::setfillstyle(1, 2);
  bgi::bar3d(200, 360, 440, 420, 0, 0);  // under the finish box, so it has to cover it
  consoleMoveCursor(1, 1);
  consoleOut() << "brivel \xC0\xC4\xD9" << std::flush;
}

// The drawing demo on the hidden page, then flipped into view.
void drawDemoOnTheSecondPage() {
  bgi::setactivepage(1);
  drawing_demo::drawPicture();
  bgi::setvisualpage(1);
  bgi::setpalette(bgi::LIGHTGRAY, bgi::EGA_RED);
  // Pixels on the shown page in quick succession: the window catches up with them when
  // the program next looks for input.
  for (int x = 0; x < 256; ++x) bgi::putpixel(20 + x, 475, x % 15 + 1);
}

void dumpFramebuffer(const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return;
  const Framebuffer& pixels = graphicsScreen().page(graphicsScreen().visualPage());
  std::fwrite(pixels.data(), 1, static_cast<std::size_t>(SCREEN_WIDTH * SCREEN_HEIGHT), out);
  std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
  enterGraphics();
  drawPicture();
  if (argc > 2 && std::string(argv[2]) == "demo") drawDemoOnTheSecondPage();
  if (argc > 1) dumpFramebuffer(argv[1]);
  std::fprintf(stderr, "ready window=%lu shown=%d\n", graphicsWindowSystemId(),
               graphicsScreen().windowShown() ? 1 : 0);
  MouseRegisters last{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  for (;;) {
    consoleWaitForInput(-1);
    while (consoleKeyWaiting()) {
      int key = consoleGetKey();
      std::fprintf(stderr, "key %d\n", key);
      if (key == 'q') {
        std::fprintf(stderr, "bye\n");
        quitProgram(7);
      }
      if (key == 'f') {
        std::fprintf(stderr, "finishing\n");
        finishProgram(5);
      }
    }
    MouseRegisters status;
    status.ax = 3;
    consoleMouseInterrupt(status);
    if (status.bx != last.bx || status.cx != last.cx || status.dx != last.dx)
      std::fprintf(stderr, "mouse %d %d %d\n", status.cx, status.dx, status.bx);
    last = status;
  }
}
