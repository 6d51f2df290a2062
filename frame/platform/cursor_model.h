// The cursor of the PC text console, followed byte by byte.
//
// Printable bytes are placed at the cursor and move it right; writing the last column
// moves the cursor at once to column 1 of the next row, as the PC console does (terminals
// defer that wrap). A new row at the bottom scrolls the screen and the row number stays,
// so lineCount() counts every new row, scrolled or not: the line editor relies on it to
// see a wrap on the bottom row.
#pragma once

#include <cstdint>

namespace brivel {

// What the screen has to do for one byte written.
struct CursorEffect {
  bool place = false;     // show the byte at (placeColumn, placeRow)
  int placeColumn = 0;
  int placeRow = 0;
  bool newRow = false;    // the cursor moved to column 1 of the row below
  bool scrolled = false;  // ... and the screen scrolled up one row to make room for it
};

class CursorModel {
 public:
  explicit CursorModel(int columns = 80, int rows = 25);

  // Follows one byte: printable bytes, CR, LF (column 1 of the next row), BS (one column
  // left, no erasing, not past column 1), tab (next multiple of 8 plus 1). BEL shows
  // nothing; every other byte is shown as its CP437 glyph.
  CursorEffect write(unsigned char byte);
  // How many printable bytes fit after the cursor before the last column, where a byte
  // would wrap: a run that long or shorter may go through advanceOnRow.
  int roomBeforeLastColumn() const { return columns_ - column_; }
  // Follows count printable bytes at once, count at most roomBeforeLastColumn(): the
  // cursor moves right on its row, as count calls of write would move it.
  void advanceOnRow(int count) { column_ += count; }

  void moveTo(int column, int row);  // clamped to the screen
  void resize(int columns, int rows);

  int column() const { return column_; }
  int row() const { return row_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  std::int64_t lineCount() const { return lines_; }

 private:
  void advanceRow(CursorEffect& effect);

  int columns_;
  int rows_;
  int column_ = 1;
  int row_ = 1;
  std::int64_t lines_ = 0;
};

}  // namespace brivel
