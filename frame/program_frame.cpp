#include <brivel/frame/program_frame.h>

#include <ostream>

#include <brivel/devices/key_wait.h>
#include <brivel/devices/mouse.h>
#include "frame/platform/console_internals.h"
#include "frame/platform/out_of_memory.h"
#include <brivel/graphics/bgi.h>
#include <brivel/graphics/graphics_mode.h>
#include "graphics/graphics_screen.h"
#include "input/standard_input.h"

namespace brivel {

std::int16_t mouseAtStart = 0;

namespace {

constexpr std::int16_t PAUSE_TONE_HZ = 1000;
constexpr std::int16_t PAUSE_TONE_MS = 250;
constexpr std::int32_t RELEASE_POLL_MS = 10;

constexpr int CTRL_C = 3;

// Takes the keys typed while a button is held (the finish drops them anyway) and tells
// whether Ctrl-C was one of them. An extended key's scan code is taken with its 0, so
// that Ctrl-2 (0 + 3) is not read as Ctrl-C.
bool ctrlCAmongTypedKeys() {
  bool ctrlC = false;
  while (consoleKeyWaiting() != 0) {
    int key = consoleGetKey();
    if (key == 0)
      consoleGetKey();
    else
      ctrlC = ctrlC || key == CTRL_C;
  }
  return ctrlC;
}

// Polls the mouse until no button is held, blocking in the platform between two polls.
// Ctrl-C ends the wait too: on a terminal the release may never be reported (pressed in
// another window, lost on the link), and the user must always get out. Other keys typed
// meanwhile are dropped, as the finish drops waiting keys. A device whose input is a
// script keeps its keys for later; a waiting key ends every wait for input at once, so a
// short sleep stands in for the wait there.
void waitForButtonRelease() {
  for (;;) {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t buttons = 0;
    getMouseStatus(x, y, buttons);
    if (buttons == 0) return;
    if (consoleKeyWaiting() == 0)
      consoleWaitForInput(-1);
    else if (!consoleKeysAreTypedAhead())
      sleepMs(RELEASE_POLL_MS);
    else if (ctrlCAmongTypedKeys())
      return;
  }
}

// The graphics screen's version of the pause: a black box outlined in white, with the
// message written into it at the text cell that falls inside the box (8x16 cells).
void graphicsPause() {
  // Drawn on the page shown, with the whole screen and plain lines, whatever the program
  // left (a hidden active page, a viewport, XOR drawing, a dashed style); its palette and
  // picture stay.
  bgi::setactivepage(graphicsScreen().visualPage());
  bgi::setviewport(0, 0, bgi::getmaxx(), bgi::getmaxy(), 1);
  bgi::setwritemode(bgi::COPY_PUT);
  bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
  bgi::setcolor(15);
  bgi::setfillstyle(1, 0);
  bgi::bar3d(248, 382, 390, 400, 0, 0);
  consoleMoveCursor(33, 25);
  finishPause();
  closeGraphics();
  consoleClearScreen();
}

}  // namespace

void startProgram() {
  // Making the console device (on the mouse's detection) allocates; without that memory
  // the program cannot go on.
  OutOfMemoryEnd outOfMemory("starting");
  mouseAtStart = detectMouse();
  flushKeys();
  // From here on std::cin and scanf read lines as the console does.
  routeStandardInputThroughConsole();
}

void flushKeys() { discardKeys(); }

void cleanUpForExit(std::int16_t code) {
  speakerOff();
  if (code >= 0 && mouseAtStart != 0) {
    // Reporting goes on before the cursor is hidden (a shown cursor keeps it on), so that
    // it never pauses: a release the terminal cannot report would be waited for in vain.
    consoleBeginMouseTracking();
    hideMouseIfShown();
    waitForButtonRelease();
    consoleEndMouseTracking();
  }
  flushKeys();
}

std::int16_t finishPause() {
  consoleOut() << "Press any key..." << std::flush;
  speakerOn(PAUSE_TONE_HZ);
  sleepMs(PAUSE_TONE_MS);
  speakerOff();
  while (consoleKeyWaiting() == 0) consoleWaitForInput(-1);
  return consoleGetKey();
}

void finishProgram() { finishProgram(0); }

void finishProgram(std::int16_t code) {
  if (consoleEndUnderWay()) consoleEndAgain();
  cleanUpForExit(code);
  // Input that ends during the pause (a piped script running out) ends the program as
  // the key it stands for would have: with this finish's code.
  consoleSetEndOfInputExitCode(code);
  if (inGraphicsMode() != 0) {
    graphicsPause();
  } else {
    consoleOut() << std::endl;
    finishPause();
  }
  exitProcess(code);
}

void quitProgram() { quitProgram(0); }

void quitProgram(std::int16_t code) {
  if (consoleEndUnderWay()) consoleEndAgain();
  cleanUpForExit(code);
  if (inGraphicsMode() != 0) closeGraphics();
  exitProcess(code);
}

}  // namespace brivel
