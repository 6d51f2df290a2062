/*
 * Gives programs the text cursor, tones, delays and a pause by passing each on to the console
 * platform or the key wait, and keeps no state of its own. A move along one axis first reads the
 * other from the platform, so the cursor position has a single owner. Only clearing asks which
 * display mode is on, while tones and delays check their argument first.
 */
#include <brivel/frame/console_helpers.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

#include <brivel/devices/key_wait.h>
#include <brivel/frame/platform/console_platform.h>
#include <brivel/graphics/bgi.h>
#include <brivel/graphics/graphics_mode.h>
#include "frame/platform/console_internals.h"

namespace brivel {

void clearScreen() {
  if (inGraphicsMode() != 0)
    bgi::cleardevice();
  else
    consoleClearScreen();
}

void setColumn(std::int16_t column) {
  std::int16_t row = consoleRow();
  consoleMoveCursor(column, row);
}

void setRow(std::int16_t row) {
  std::int16_t column = consoleColumn();
  consoleMoveCursor(column, row);
}

void setPosition(std::int16_t column, std::int16_t row) { consoleMoveCursor(column, row); }

std::int16_t getColumn() { return consoleColumn(); }

std::int16_t getRow() { return consoleRow(); }

// Caps the pitch at 32767 before narrowing to 16 bits; 40000 would otherwise turn negative.
void tone(std::int32_t hertz) {
  // A frequency below 1 cannot sound: it means silence.
  if (hertz > 0)
    speakerOn(static_cast<std::int16_t>(std::min<std::int32_t>(hertz, INT16_MAX)));
  else
    speakerOff();
}

void silence() { speakerOff(); }

void delayMs(std::int32_t milliseconds) {
  if (milliseconds > 0) sleepMs(milliseconds);
}

void pressAnyKey() {
  consoleOut() << "Press any key to continue . . ." << std::endl;
  waitKey(0);
  consoleOut() << std::endl;
}

std::int16_t screenColumns() { return consoleScreenColumns(); }

std::int16_t screenRows() { return consoleScreenRows(); }

void hideCursor() { consoleSetCursorVisible(false); }

void showCursor() { consoleSetCursorVisible(true); }

std::int64_t elapsedMs() { return consoleNowMs(); }

}  // namespace brivel
