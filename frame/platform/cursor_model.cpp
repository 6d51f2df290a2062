// The console cursor's moves for each byte written: printable bytes, CR, LF, backspace,
// tab and the wrap at the last column.
#include "frame/platform/cursor_model.h"

#include <algorithm>

namespace brivel {

// Each byte or character moves a 1-based cursor and yields an effect telling which cell it fills,
// if any, and whether it began a new row or scrolled; sizes below 1 become 1, which keeps the
// clamps' ranges valid.
CursorModel::CursorModel(int columns, int rows) : columns_(std::max(1, columns)), rows_(std::max(1, rows)) {}

CursorEffect CursorModel::write(unsigned char byte) {
  CursorEffect effect;
  switch (byte) {
    case '\r':
      column_ = 1;
      return effect;
    case '\n':
      column_ = 1;
      advanceRow(effect);
      return effect;
    case '\b':
      if (column_ > 1) --column_;
      return effect;
    case '\a':
      return effect;
    case '\t': {
      // Stops are 1, 9, 17 and so on: column 8 gives 9, column 9 gives 17; with 80 columns, 73 to
      // 80 give 81 and wrap.
      int next = ((column_ - 1) / 8 + 1) * 8 + 1;
      if (next > columns_) {
        column_ = 1;
        advanceRow(effect);
      } else {
        column_ = next;
      }
      return effect;
    }
    default:
      break;
  }
  return place(1);
}

CursorEffect CursorModel::place(int cells) {
  CursorEffect effect;
  effect.place = true;
  // Taken before the move, because the wrap is immediate: one cell at column 80 of 80 reports 80
  // and leaves column_ at 1.
  effect.placeColumn = column_;
  effect.placeRow = row_;
  column_ += cells;
  if (column_ > columns_) {
    column_ = 1;
    advanceRow(effect);
  }
  return effect;
}

void CursorModel::advanceRow(CursorEffect& effect) {
  effect.newRow = true;
  effect.scrolled = !nextRow();
}

void CursorModel::moveTo(int column, int row) {
  column_ = std::clamp(column, 1, columns_);
  row_ = std::clamp(row, 1, rows_);
}

void CursorModel::resize(int columns, int rows) {
  columns_ = std::max(1, columns);
  rows_ = std::max(1, rows);
  // Pulls the cursor inside a smaller screen: column 100 becomes 80 when columns shrink to 80.
  moveTo(column_, row_);
}

}  // namespace brivel
