#include <brivel/input/line_editor.h>

#include <cstring>
#include <ostream>

#include <brivel/frame/console_helpers.h>
#include "frame/platform/console_internals.h"
#include <brivel/frame/platform/key_codes.h>
#include <brivel/frame/program_frame.h>
#include "input/line_editor_detail.h"

namespace brivel {

std::int16_t entryAborted = 0;

namespace {

constexpr int CTRL_C_TONE_HZ = 1000;
constexpr int CTRL_C_PAUSE_MS = 100;

// The last non-empty line ended by Enter, shared by every caller. A function-local static
// so that it exists before any other static initialiser might read a line.
String& previousEntry() {
  static String entry;
  return entry;
}

std::int16_t lengthOf(const String& text) {
  return static_cast<std::int16_t>(std::strlen(text.chars()));
}

enum class Step { Continue, Ended, Full };

// Everything one call of readLine works on.
struct Edit {
  String line;
  std::int16_t count = 0;
  std::int64_t startLines = consoleLineCount();
};

void endLine() { consoleOut() << std::endl; }

// The row is full once an echo moved the cursor on to a new row. The line count says so
// on the bottom row too, where the screen scrolls and the row number stays, and it does
// not change when the terminal's late answer to a position request corrects the row.
bool rowFilled(const Edit& edit) { return consoleLineCount() != edit.startLines; }

// Appends text (one character, or nothing) and echoes it. Returns Full when the echo
// wrapped to the next row.
Step append(Edit& edit, const String& text) {
  if (text.chars()[0] == '\0') return Step::Continue;
  String longer = edit.line + text.chars();
  if (lengthOf(longer) == edit.count) return Step::Continue;  // the line holds no more
  edit.line = longer;
  edit.count = lengthOf(edit.line);
  consoleOut() << text.chars();
  return rowFilled(edit) ? Step::Full : Step::Continue;
}

void eraseLast(Edit& edit) {
  if (edit.count == 0) return;
  consoleMoveCursor(static_cast<std::int16_t>(consoleColumn() - 1), consoleRow());
  consoleClearLineEnd();
  edit.line = edit.line.spanChars(0, static_cast<std::int16_t>(edit.count - 2));
  --edit.count;
}

void eraseAll(Edit& edit) {
  consoleMoveCursor(static_cast<std::int16_t>(consoleColumn() - edit.count), consoleRow());
  consoleClearLineEnd();
  edit.line = "";
  edit.count = 0;
}

[[noreturn]] void abortProgram() {
  tone(CTRL_C_TONE_HZ);
  consoleOut() << "<Ctrl-C>" << std::endl;
  delayMs(CTRL_C_PAUSE_MS);
  finishProgram(1);
}

Step extendedKey(Edit& edit, std::int16_t scanCode) {
  if (scanCode == SCAN_LEFT) eraseLast(edit);
  if (scanCode == SCAN_RIGHT) return append(edit, previousEntry().charAt(edit.count));
  return Step::Continue;
}

Step handleKey(Edit& edit, std::int16_t key) {
  switch (key) {
    case EXTENDED_KEY_PREFIX:
      return extendedKey(edit, consoleGetKey());
    case KEY_CTRL_C:
      abortProgram();
    case KEY_BACKSPACE:
      eraseLast(edit);
      return Step::Continue;
    case KEY_ENTER:
      return Step::Ended;
    case KEY_ESCAPE:
      eraseAll(edit);
      entryAborted = 1;
      return Step::Ended;
    default:
      break;
  }
  if (key < 32 || key > 127) return Step::Continue;
  const char typed[2] = {static_cast<char>(key), '\0'};
  return append(edit, typed);
}

}  // namespace

String readLine() {
  entryAborted = 0;
  Edit edit;
  for (;;) {
    Step step = handleKey(edit, consoleGetKey());
    if (step == Step::Full) return String();
    if (step == Step::Ended) break;
  }
  endLine();
  if (edit.line != "") previousEntry() = edit.line;
  return edit.line;
}

namespace line_editor_detail {

void forgetPreviousEntry() { previousEntry() = String(); }

}  // namespace line_editor_detail

}  // namespace brivel
