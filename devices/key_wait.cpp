// The key, click and time waits: each blocks in the console's wait until a key, a mouse
// event or its deadline, holding mouse reporting on only while mouse events are waited for.
#include <brivel/devices/key_wait.h>
#include "devices/key_wait_internals.h"

#include <initializer_list>
#include <utility>

#include <brivel/devices/mouse.h>
#include "frame/platform/console_internals.h"
#include <brivel/frame/program_end.h>

namespace brivel {

std::int16_t mouseEventState = 0;
std::int16_t lastMouseX = 0;
std::int16_t lastMouseY = 0;
bool mousePollingKeepsReporting = false;

namespace {

constexpr std::int16_t MOUSE_NEVER_POLLED = 0;
constexpr std::int16_t MOUSE_IDLE = 1;
constexpr std::int16_t LEFT_AND_RIGHT = MOUSE_LEFT_BUTTON | MOUSE_RIGHT_BUTTON;

// Holds a mouse reporting request for as long as a wait takes mouse events. The request
// is also given back when quitting unwinds through the wait. Without a detected mouse
// every status reads as zeros, so reports would be of no use: none is asked for, and the
// terminal keeps its own mouse selection.
class MouseReporting {
 public:
  explicit MouseReporting(bool wanted) : held_(wanted && mousePresent != 0) {
    if (held_) consoleBeginMouseTracking();
  }
  ~MouseReporting() {
    if (held_) consoleEndMouseTracking();
  }
  MouseReporting(const MouseReporting&) = delete;
  MouseReporting& operator=(const MouseReporting&) = delete;

 private:
  bool held_;
};

void keepMouseReporting() {
  if (mousePollingKeepsReporting || mousePresent == 0) return;
  mousePollingKeepsReporting = true;
  consoleBeginMouseTracking();
}

[[noreturn]] void quit() { quitProgram(0); }

// Set by a poll that saw a button go down. The driver may already hold the release (a
// press and release that came in one read: a click over ssh, a tap), and no input will
// announce it, so the wait after that poll looks at the mouse again instead of blocking.
bool pressJustSeen = false;

// Nothing can change until input arrives: block in the platform until it does.
void waitForInput() {
  if (std::exchange(pressJustSeen, false)) return;
  consoleWaitForInput(-1);
}

// Blocks until the platform clock reaches deadline. Input arriving meanwhile wakes the
// platform wait but is looked at only at the caller's next check point; once a key is
// waiting the rest is slept, because a wait for input would return at once.
void waitUntil(std::int64_t deadline) {
  for (;;) {
    std::int64_t left = deadline - consoleNowMs();
    if (left <= 0) return;
    if (consoleKeyWaiting() != 0) {
      sleepMs(static_cast<std::int32_t>(left));
      return;
    }
    consoleWaitForInput(static_cast<std::int32_t>(left));
  }
}

// One poll of the mouse, turned into a click, a movement or nothing.
std::int16_t pollMouse() {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t buttons = 0;
  getMouseStatus(x, y, buttons);
  if (mouseEventState < 0 && buttons == 0) {
    // The release: the click carries the mask of the last poll with a button held, and
    // the release position becomes the reference, so movement during the press is lost.
    lastMouseX = x;
    lastMouseY = y;
    std::int16_t click = mouseEventState;
    mouseEventState = MOUSE_IDLE;
    return click;
  }
  if (mouseEventState == MOUSE_NEVER_POLLED) {
    lastMouseX = x;
    lastMouseY = y;
    mouseEventState = MOUSE_IDLE;
  }
  if (buttons != 0) {
    if (mouseEventState != -buttons) pressJustSeen = true;
    mouseEventState = static_cast<std::int16_t>(-buttons);
    return 0;
  }
  if (x != lastMouseX || y != lastMouseY) {
    lastMouseX = x;
    lastMouseY = y;
    return MOUSE_MOVED;
  }
  return 0;
}

std::int16_t readKeyOrMouse() {
  std::int16_t c = readKey();
  return c != 0 ? c : pollMouse();
}

void quitOnKeyOrMouse() {
  if (consoleKeyWaiting() != 0) quit();
  if (pollMouse() != 0) quit();
}

// One check of delayOrQuit: quits on the selected key (or event); returns the key read.
std::int16_t checkOrQuit(std::int16_t selector) {
  if (selector > 0) return quitIfKey(selector);
  if (selector < 0)
    quitOnKeyOrMouse();
  else if (readKey() != 0)
    quit();
  return 0;
}

// The key or mouse test at one check point of a timed wait.
struct CheckPoint {
  std::int16_t key;
  std::int16_t event;
};

CheckPoint look(std::int16_t selector) {
  CheckPoint seen{readKey(), 0};
  if (selector < 0) seen.event = pollMouse();
  return seen;
}

// What a timed wait returns at a check point, or 0 to go on.
std::int16_t answer(std::int16_t selector, const CheckPoint& seen) {
  if (selector > 0) return seen.key == selector ? seen.key : 0;
  if (seen.key != 0) return seen.key;
  return selector < 0 ? seen.event : 0;
}

// waitClick (3): left and right held together at one poll, then every button up.
std::int16_t waitBothButtonsClick() {
  for (std::int16_t wanted : {LEFT_AND_RIGHT, std::int16_t{0}}) {
    for (;;) {
      std::int16_t x = 0;
      std::int16_t y = 0;
      std::int16_t buttons = 0;
      getMouseStatus(x, y, buttons);
      if (buttons == wanted) break;
      quitIfKey(KEY_ESCAPE);
      waitForInput();
    }
  }
  return LEFT_AND_RIGHT;
}

// Which click or movement ends waitClick (button) for buttons other than 3; -1 goes on.
std::int16_t clickResult(std::int16_t button, std::int16_t event) {
  if ((button < 0 || button > 3) && event == MOUSE_MOVED) return 0;
  if (button == 0 && event > -4) return static_cast<std::int16_t>(-event);
  if (button != 0 && event == -button) return button;
  return -1;
}

}  // namespace

void discardKeys() {
  // On a device whose input is a script, waiting bytes are the script itself, not keys
  // typed ahead: dropping them would swallow the program's input.
  if (!consoleKeysAreTypedAhead()) return;
  while (consoleKeyWaiting() != 0) consoleGetKey();
}

std::int16_t keyPressed() { return consoleKeyWaiting() != 0 ? 1 : 0; }

std::int16_t readKey() {
  if (consoleKeyWaiting() == 0) return 0;
  std::int16_t byte = consoleGetKey();
  if (byte != 0) return byte;
  // The scan code follows the 0 byte at once.
  return static_cast<std::int16_t>(EXTENDED_KEY_OFFSET + consoleGetKey());
}

std::int16_t checkKey(std::int16_t key) {
  if (key > 0) return readKey() == key ? key : 0;
  if (key == 0) return readKey();
  keepMouseReporting();
  return readKeyOrMouse();
}

std::int16_t quitIfKey() { return quitIfKey(0); }

std::int16_t quitIfKey(std::int16_t key) {
  if (key > 0) {
    std::int16_t c = readKey();
    if (c == key) quit();
    return c;
  }
  if (key < 0) keepMouseReporting();
  if (consoleKeyWaiting() != 0) quit();
  if (key < 0 && pollMouse() != 0) quit();
  return 0;
}

std::int16_t waitKey() { return waitKey(0); }

std::int16_t waitKey(std::int16_t key) {
  if (key > 0) {
    for (;;) {
      if (consoleKeyWaiting() != 0) {
        if (readKey() == key) return key;
        continue;
      }
      waitForInput();
    }
  }
  if (key == 0) {
    while (consoleKeyWaiting() == 0) waitForInput();
    return readKey();
  }
  MouseReporting reporting(true);
  for (;;) {
    std::int16_t c = readKeyOrMouse();
    if (c != 0) return c;
    waitForInput();
  }
}

std::int16_t waitKeyFor(std::int16_t key, std::int32_t ms) {
  MouseReporting reporting(key < 0);
  const std::int32_t remainder = ms % WAIT_SLICE_MS;
  const std::int32_t slices = ms / WAIT_SLICE_MS;
  std::int64_t checkAt = consoleNowMs() + (remainder > 0 ? remainder : 0);
  waitUntil(checkAt);
  CheckPoint seen = look(key);
  for (std::int32_t i = 0; i < slices; ++i) {
    if (std::int16_t result = answer(key, seen); result != 0) return result;
    checkAt += WAIT_SLICE_MS;
    waitUntil(checkAt);
    seen = look(key);
  }
  return answer(key, seen);
}

void waitKeyThenQuit() { waitKeyThenQuit(0); }

void waitKeyThenQuit(const std::int16_t& key) {
  const std::int16_t selector = key;
  if (selector > 0) {
    waitKey(selector);
    quit();
  }
  if (selector == 0) {
    // The key is left for the finish to discard.
    while (consoleKeyWaiting() == 0) waitForInput();
    quit();
  }
  MouseReporting reporting(true);
  for (;;) {
    quitOnKeyOrMouse();
    waitForInput();
  }
}

std::int16_t delayOrQuit(std::int16_t key, std::int32_t ms) {
  MouseReporting reporting(key < 0);
  const std::int32_t slices = ms / WAIT_SLICE_MS;
  const std::int64_t start = consoleNowMs();
  std::int64_t checkAt = start;
  // A check before each slice, and one more after the last: a time below 50 ms (zero and
  // negative ones included) still looks once.
  for (std::int32_t i = 0; i < slices; ++i) {
    checkOrQuit(key);
    checkAt += WAIT_SLICE_MS;
    waitUntil(checkAt);
  }
  const std::int16_t last = checkOrQuit(key);
  // The remainder comes last, with no check after it.
  if (ms > 0) waitUntil(start + ms);
  return key > 0 ? last : 0;
}

std::int16_t waitClick() { return waitClick(0); }

std::int16_t waitClick(std::int16_t button) {
  MouseReporting reporting(true);
  if (button == LEFT_AND_RIGHT) return waitBothButtonsClick();
  for (;;) {
    quitIfKey(KEY_ESCAPE);
    if (std::int16_t event = pollMouse(); event != 0) {
      if (std::int16_t result = clickResult(button, event); result >= 0) return result;
    }
    waitForInput();
  }
}

std::int16_t mouseEvent() {
  keepMouseReporting();
  return pollMouse();
}

std::int16_t rawKeyIs(std::int16_t code) {
  if (consoleKeyWaiting() == 0) return 0;
  return consoleGetKey() == code ? 1 : 0;
}

std::int16_t getRawKey() { return consoleGetKey(); }

std::int16_t waitRawKey(std::int16_t code) {
  for (;;) {
    if (consoleKeyWaiting() != 0) {
      if (consoleGetKey() == code) return code;
      continue;
    }
    waitForInput();
  }
}

std::int16_t readRawKey() { return consoleKeyWaiting() != 0 ? consoleGetKey() : 0; }

}  // namespace brivel
