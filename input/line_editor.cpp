#include <brivel/input/line_editor.h>

#include <ostream>
#include <streambuf>
#include <string_view>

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

enum class Step { Continue, Ended, Full };

// Everything one call of readLine works on. The line is typed into a fixed buffer, so a
// key costs no heap work; the String is made once, when the entry ends.
struct Edit {
  char line[MAX_JOINED_LENGTH];
  std::int16_t count = 0;
  std::int64_t startLines = consoleLineCount();

  std::string_view typed() const { return std::string_view(line, static_cast<std::size_t>(count)); }
};

// The echo and the end of line go straight into the output stream's buffer, as
// std::endl would put them: for a character or two the stream's formatting has nothing to
// do, and its checks would cost more than the echo itself.
std::streambuf& output() { return *consoleOut().rdbuf(); }

void echo(char typed) { output().sputc(typed); }

void endLine() {
  output().sputc('\n');
  output().pubsync();
}

// The row is full once an echo moved the cursor on to a new row. The line count says so
// on the bottom row too, where the screen scrolls and the row number stays, and it does
// not change when the terminal's late answer to a position request corrects the row.
bool rowFilled(const Edit& edit) { return consoleLineCount() != edit.startLines; }

// Appends one character and echoes it. A line already MAX_JOINED_LENGTH long, the most a
// String join holds, takes no more. Returns Full when the echo wrapped to the next row.
Step append(Edit& edit, char typed) {
  if (edit.count >= MAX_JOINED_LENGTH) return Step::Continue;
  edit.line[edit.count++] = typed;
  echo(typed);
  return rowFilled(edit) ? Step::Full : Step::Continue;
}

void eraseLast(Edit& edit) {
  if (edit.count == 0) return;
  consoleMoveCursor(static_cast<std::int16_t>(consoleColumn() - 1), consoleRow());
  consoleClearLineEnd();
  --edit.count;
}

void eraseAll(Edit& edit) {
  consoleMoveCursor(static_cast<std::int16_t>(consoleColumn() - edit.count), consoleRow());
  consoleClearLineEnd();
  edit.count = 0;
}

[[noreturn]] void abortProgram() {
  tone(CTRL_C_TONE_HZ);
  consoleOut() << "<Ctrl-C>" << std::endl;
  delayMs(CTRL_C_PAUSE_MS);
  finishProgram(1);
}

// The character of the previous entry at the current position, if it has one there.
Step recall(Edit& edit) {
  const String& previous = previousEntry();
  if (static_cast<std::size_t>(edit.count) >= previous.length()) return Step::Continue;
  return append(edit, previous[static_cast<std::size_t>(edit.count)]);
}

// Keys typed ahead that the device hands over as a run (a line of a piped script): each
// is appended and echoed as a printable key would be, all in one write. The device gives
// no more than the row holds before its last column, so none of them fills the row.
void appendTypedAhead(Edit& edit) {
  const std::size_t free = static_cast<std::size_t>(MAX_JOINED_LENGTH - edit.count);
  const std::size_t taken = consoleTakePrintableKeys(edit.line + edit.count, free);
  if (taken == 0) return;
  output().sputn(edit.line + edit.count, static_cast<std::streamsize>(taken));
  edit.count = static_cast<std::int16_t>(edit.count + taken);
}

Step extendedKey(Edit& edit, std::int16_t scanCode) {
  if (scanCode == SCAN_LEFT) eraseLast(edit);
  if (scanCode == SCAN_RIGHT) return recall(edit);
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
  return append(edit, static_cast<char>(key));
}

// Reads and handles keys until the entry ends (Enter or Esc) or the row is full.
Step editLine(Edit& edit) {
  for (;;) {
    appendTypedAhead(edit);
    Step step = handleKey(edit, consoleGetKey());
    if (step != Step::Continue) return step;
  }
}

}  // namespace

String readLine() {
  entryAborted = 0;
  // What one key writes (its echo, or the moves and clearing of an erase) reaches a
  // terminal in one piece: the device sends it before it waits for the next key.
  ConsoleOutputHold hold;
  Edit edit;
  // A line that filled its row is given up: no end of line, and the empty String.
  const bool ended = editLine(edit) == Step::Ended;
  if (ended) endLine();
  String line = ended ? String(edit.typed()) : String();
  if (line.length() > 0) previousEntry() = line;
  return line;
}

namespace line_editor_detail {

void forgetPreviousEntry() { previousEntry() = String(); }

}  // namespace line_editor_detail

}  // namespace brivel
