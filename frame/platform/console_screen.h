// The text screen that the console devices and the graphics overlay share: output of CP437
// bytes at a cursor that follows the PC console's rules (cursor_model.h), and clearing.
//
// ConsoleScreen is the interface; CursorFollowingScreen<Interface> implements the cursor's
// part of it from a CursorModel, so that each device and the overlay keep one cursor model
// and answer where the cursor is the same way. A device that must also move a real cursor
// (the terminal) overrides moveCursor and calls the model itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame/platform/cursor_model.h"

namespace brivel {

// A text screen: CP437 output at a cursor, the cursor's place, clearing.
class ConsoleScreen {
 public:
  virtual ~ConsoleScreen() = default;

  // Output of CP437 bytes at the cursor; the cursor model follows every byte. A screen
  // that sends each write before it returns sends what writeCharacter left too (an empty
  // write does only that).
  virtual void write(const char* data, std::size_t size) = 0;
  // Output of one UTF-8 character taking cells cells (0, 1 or 2; see
  // <brivel/frame/platform/text_encoding.h>), sent with the next write. A screen of CP437
  // cells (the graphics screen, the scripted device) shows it as its CP437 character, or
  // '?', and a blank after it when it is wide (this default).
  virtual void writeCharacter(char32_t codePoint, std::string_view utf8, int cells);
  // Puts the cursor at column and row (1-based; the cursor model clamps them).
  virtual void moveCursor(int column, int row) = 0;
  // The cursor's column (1-based). Not const: a screen that has asked the terminal where
  // its cursor is may first wait for the answer.
  virtual int column() = 0;
  // The cursor's row (1-based).
  virtual int row() = 0;
  // Rows output since the start (every line break and scroll counts): the cursor model's.
  virtual std::int64_t lineCount() = 0;
  // Blanks the cursor's row from the cursor to its end, where the output can; the cursor
  // stays.
  virtual void clearLineEnd() = 0;
  // Blanks the screen and puts the cursor at column 1 of row 1.
  virtual void clearScreen() = 0;
  // The columns of a row and the rows of the screen, as the cursor follows them.
  virtual int screenColumns() = 0;
  virtual int screenRows() = 0;
};

// The cursor's part of a ConsoleScreen, answered from one cursor model. Interface is
// ConsoleDevice or ConsoleOverlay, both ConsoleScreens.
template <typename Interface>
class CursorFollowingScreen : public Interface {
 public:
  // Moves the model's cursor only (the output itself has no cursor to move).
  void moveCursor(int column, int row) override { cursor_.moveTo(column, row); }
  // The model's column.
  int column() override { return cursor_.column(); }
  // The model's row.
  int row() override { return cursor_.row(); }
  // The model's count of rows output.
  std::int64_t lineCount() override { return cursor_.lineCount(); }
  // The model's columns of a row (a terminal's, at least 80) and its rows.
  int screenColumns() override { return cursor_.columns(); }
  int screenRows() override { return cursor_.rows(); }

 protected:
  // A screen of this many columns and rows, the cursor at column 1 of row 1.
  CursorFollowingScreen(int columns, int rows) : cursor_(columns, rows) {}

  // The cursor, moved by every byte written and every cursor call.
  CursorModel cursor_;
};

}  // namespace brivel
