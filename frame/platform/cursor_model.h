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
  // Follows a character that takes cells cells (a UTF-8 character: 1, or 2 when wide; 0
  // moves nothing), placed at the cursor as a printable byte is. A wide character wants
  // both its cells on the row: the caller fills the last column first (see
  // fitsOnRow), as terminals move such a character to the next row.
  CursorEffect place(int cells);
  // True when a character of cells cells fits between the cursor and the row's end.
  bool fitsOnRow(int cells) const { return column_ + cells - 1 <= columns_; }
  // How many printable bytes fit after the cursor before the last column, where a byte
  // would wrap: a run that long or shorter may go through advanceOnRow.
  int roomBeforeLastColumn() const { return columns_ - column_; }
  // Follows count printable bytes at once, count at most roomBeforeLastColumn(): the
  // cursor moves right on its row, as count calls of write would move it.
  void advanceOnRow(int count) { column_ += count; }
  // Follows a line feed, as write('\n') does: column 1 of the next row, which scrolls
  // the screen on the bottom row.
  void lineFeed() {
    column_ = 1;
    nextRow();
  }

  void moveTo(int column, int row);  // clamped to the screen
  void resize(int columns, int rows);

  int column() const { return column_; }
  int row() const { return row_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  std::int64_t lineCount() const { return lines_; }

 private:
  void advanceRow(CursorEffect& effect);
  // Counts a new row and moves the cursor down to it; false when the screen scrolled.
  bool nextRow() {
    ++lines_;
    if (row_ >= rows_) return false;
    ++row_;
    return true;
  }

  int columns_;
  int rows_;
  int column_ = 1;
  int row_ = 1;
  std::int64_t lines_ = 0;
};

}  // namespace brivel
