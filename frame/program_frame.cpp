#include "frame/program_frame.h"

#include <ostream>

#include "devices/key_wait.h"
#include "devices/mouse.h"
#include "frame/console_platform.h"
#include "graphics/bgi.h"
#include "graphics/graphics_mode.h"

namespace brivel {

std::int16_t mouseAtStart = 0;

namespace {

constexpr std::int16_t PAUSE_TONE_HZ = 1000;
constexpr std::int16_t PAUSE_TONE_MS = 250;
constexpr std::int32_t RELEASE_POLL_MS = 10;

// Polls the mouse until no button is held, blocking in the platform between two polls.
// A key typed meanwhile stays unread until the flush after the release, and a waiting key
// ends every wait for input at once: while one waits, a short sleep stands in for it.
void waitForButtonRelease() {
  for (;;) {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t buttons = 0;
    getMouseStatus(x, y, buttons);
    if (buttons == 0) break;
    if (consoleKeyWaiting() != 0)
      sleepMs(RELEASE_POLL_MS);
    else
      consoleWaitForInput(-1);
  }
}

// The graphics screen's version of the pause: a black box outlined in white, with the
// message written into it at the text cell that falls inside the box (8x16 cells).
void graphicsPause() {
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
  mouseAtStart = detectMouse();
  flushKeys();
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
  cleanUpForExit(code);
  if (inGraphicsMode() != 0) closeGraphics();
  exitProcess(code);
}

}  // namespace brivel
