// The mouse in the terminal: its position and buttons while you move it, then click to
// continue; Esc quits at once. In a pipe there is no mouse and the program says so.
// The mouse cursor is shown, which keeps the terminal's mouse reports coming for the
// whole run.
#include <iostream>

#include <brivel/devices/key_wait.h>
#include <brivel/devices/mouse.h>
#include <brivel/frame/console_helpers.h>
#include <brivel/frame/platform/console_platform.h>
#include <brivel/frame/program_frame.h>

namespace {

// The driver counts 8 units a text cell, from 0.
void showStatus() {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t buttons = 0;
  brivel::getMouseStatus(x, y, buttons);
  brivel::setPosition(1, 3);
  std::cout << "Mouse at column " << x / 8 + 1 << ", row " << y / 8 + 1 << "  (x " << x
            << ", y " << y << ")  buttons " << buttons;
  brivel::consoleClearLineEnd();
  std::cout << std::flush;
}

const char* buttonName(std::int16_t click) {
  switch (-click) {
    case 1: return "the left button";
    case 2: return "the right button";
    case 3: return "the left and right buttons";
    case 4: return "the middle button";
    default: return "several buttons";
  }
}

}  // namespace

int main() {
  brivel::startProgram();
  if (brivel::mousePresent == 0) {
    std::cout << "No mouse here: run this in a terminal that reports the mouse." << std::endl;
    brivel::finishProgram();
  }
  brivel::clearScreen();
  std::cout << "Move the mouse, then click to continue; Esc quits." << std::endl;
  brivel::showMouse();
  std::int16_t event = 0;
  for (;;) {
    // A wait of at most a tenth of a second, so the status also shows buttons held down
    // (a press alone is no event).
    showStatus();
    event = brivel::waitKeyFor(-1, 100);
    if (event == brivel::KEY_ESCAPE) brivel::quitProgram();
    if (event < 0 && event != brivel::MOUSE_MOVED) break;
  }
  brivel::hideMouse();
  brivel::setPosition(1, 5);
  std::cout << "You clicked with " << buttonName(event) << "." << std::endl;
  std::cout << "Now a click with the left button alone, please (Esc quits)." << std::endl;
  brivel::waitClick(1);
  brivel::finishProgram();
}
