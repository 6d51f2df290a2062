// The program that the mouse end-to-end tests run in tmux: the library's waits on the
// real terminal device. It numbers every event it gets, so that each line on the screen
// can be told from the ones before it.
//
//   1. "keys only": waits for a key with waitKey (0); the mouse is not used.
//   2. "waiting for events": waitKey (-1) until the key c; each event is shown with the
//      mouse status after it and the event memory's state (negative once a held button
//      has been polled, which tells the test that a release will now make a click).
//   3. "click?": waitClick (0), shows its result, and finishes with it as the exit code.
#include <iostream>

#include <brivel/devices/key_wait.h>
#include <brivel/devices/mouse.h>
#include <brivel/frame/platform/console_platform.h>
#include <brivel/frame/program_frame.h>

int main() {
  using namespace brivel;
  startProgram();
  consoleOut() << "mouse " << mousePresent << std::endl;
  consoleOut() << "keys only" << std::endl;
  consoleOut() << "key " << waitKey(0) << std::endl;
  consoleOut() << "waiting for events" << std::endl;
  for (int n = 1;; ++n) {
    std::int16_t event = waitKey(-1);
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t buttons = 0;
    getMouseStatus(x, y, buttons);
    consoleOut() << "event#" << n << " " << event << " at " << x << "," << y << " buttons "
                 << buttons << " state " << mouseEventState << std::endl;
    if (event == 'c') break;
  }
  consoleOut() << "click?" << std::endl;
  std::int16_t click = waitClick(0);
  consoleOut() << "click " << click << std::endl;
  finishProgram(click);
}
