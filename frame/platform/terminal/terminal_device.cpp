#include "frame/platform/terminal/terminal_device.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <brivel/text/cp437.h>
#include <brivel/frame/platform/key_codes.h>
#include "frame/platform/environment.h"
#include "frame/platform/output_text_decoder.h"
#include "frame/platform/posix_io.h"
#include "frame/platform/sound.h"
#include "frame/platform/terminal/escape_sequences.h"
#include "frame/platform/terminal/terminal_restore.h"

namespace brivel {
namespace {

constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 25;
constexpr int kMouseUnitsPerCell = MOUSE_UNITS_PER_CELL;
// More than this written while a position request is outstanding is not kept to follow
// on from its answer: the request is given up and a new one sent.
constexpr std::size_t kLogLimit = 8192;

using escape::csi;
using escape::cursorTo;
using escape::kIndex;

// The time since start to the microsecond: the key decoder's clock, so that a lone Esc is
// settled when its timeout is up rather than at the next whole millisecond after it.
KeyDecoder::Microseconds microsecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<KeyDecoder::Microseconds>(std::chrono::steady_clock::now() - start);
}

// A cell of the row as the terminal shows it; the second cell of a wide character (0) is
// part of the first and shows nothing of its own.
std::string cellText(char32_t cell) {
  std::string text;
  if (cell != 0) appendUtf8(text, cell);
  return text;
}

}  // namespace


TerminalDevice::TerminalDevice(int inputFd, int outputFd, TerminalKind kind, ProgramOutput programOutput)
    : CursorFollowingScreen(kDefaultColumns, kDefaultRows),
      input_(inputFd),
      output_(outputFd),
      dumb_(kind == TerminalKind::Dumb),
      decoder_(KeyDecoder::escapeTimeoutFrom(environmentValue("ESCDELAY"))),
      mouse_(kDefaultColumns * kMouseUnitsPerCell, kDefaultRows * kMouseUnitsPerCell,
             kMouseUnitsPerCell, kMouseUnitsPerCell, 3),
      sink_(outputFd),
      start_(std::chrono::steady_clock::now()) {
  newRowCells();
  // The output of a key, or of a line typed ahead, fits without the buffer growing.
  pending_.reserve(kPendingReserved);
  ready_ = terminalEnterRawMode(input_, output_);
  if (!ready_) return;
  if (programOutput == ProgramOutput::Watched) writes_ = std::make_unique<ProcessWriteCount>();
  terminalAllowSequences(!dumb_);
  readSize();
  readStartPosition();
}

TerminalDevice::~TerminalDevice() {
  if (!ready_) return;
  flush();
  settlePosition();
  terminalRestore();
}

// --- output ------------------------------------------------------------------------

int TerminalDevice::column() {
  if (startRowOpen_ || positionUnverified_) settlePosition();
  return cursor_.column();
}

int TerminalDevice::row() {
  if ((startGuessed_ && !rowKnown_) || positionUnverified_) settlePosition();
  return cursor_.row();
}

// A wrap on the start row is counted where the terminal made it, which the answer tells.
std::int64_t TerminalDevice::lineCount() {
  if (startRowOpen_ || positionUnverified_) settlePosition();
  return cursor_.lineCount();
}

void TerminalDevice::write(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) emit(static_cast<unsigned char>(data[i]));
  sendUnlessHeld();
}

void TerminalDevice::emit(unsigned char byte) {
  if (startRowOpen_) settleStartRowFor(byte);
  int before = cursor_.column();
  log(LogEntry::Byte, byte, 0);
  CursorEffect effect = cursor_.write(byte);
  switch (byte) {
    case '\n':
      if (startRowOpen_) {
        // The start column is not known yet, so neither is whether the terminal waits to
        // wrap after the last column, where the PC has gone on to the next row already:
        // a blank and a backspace take the terminal there if it waits, and leave it
        // where it is otherwise. The blank goes where the model has a blank cell.
        if (rowEnd_ > 0) send(" \b");
        startRowOpen_ = false;
      }
      emitLineBreak(terminalRowFor(before));
      return;
    case '\r':
    case '\b':
    case '\t':
      if (effect.newRow)
        emitLineBreak(terminalRowFor(before));
      else
        moveWithinRow(before, cursor_.column());
      return;
    case '\a':
      send("\a");
      return;
    default:
      emitPrintable(byte, effect);
  }
}

// The start row's bytes whose output depends on the terminal's column (a move within the
// row, or a printable byte in what the model takes for the last column) wait for the
// start's answer; other printable bytes, line feeds and bells do not.
void TerminalDevice::settleStartRowFor(unsigned char byte) {
  if (byte == '\n' || byte == '\a') return;
  bool moves = byte == '\r' || byte == '\b' || byte == '\t';
  if (moves || cursor_.roomBeforeLastColumn() == 0) settlePosition();
}

void TerminalDevice::emitPrintable(unsigned char byte, const CursorEffect& effect) {
  send(cp437Utf8View(byte));
  placeCells(cp437ToUnicode(byte), 1, effect);
}

void TerminalDevice::writeCharacter(char32_t codePoint, std::string_view utf8, int cells) {
  // No cell of its own (a combining accent): the terminal puts it on the character before.
  if (cells <= 0) return send(utf8);
  // Whether a wide character fits depends on the real column.
  if (startRowOpen_ && (cells > 1 || cursor_.roomBeforeLastColumn() == 0)) settlePosition();
  // Terminals move a wide character that does not fit to the next row; the PC row ends
  // with a blank there.
  if (!cursor_.fitsOnRow(cells)) emit(' ');
  log(LogEntry::Character, cells, 0);
  CursorEffect effect = cursor_.place(cells);
  send(utf8);
  placeCells(codePoint, cells, effect);
}

// Records a character the terminal was sent at the effect's place, and follows on from
// where that left the terminal's cursor.
void TerminalDevice::placeCells(char32_t codePoint, int cells, const CursorEffect& effect) {
  auto first = static_cast<std::size_t>(effect.placeColumn - 1);
  rowCells_[first] = codePoint;
  if (cells == 2 && first + 1 < rowCells_.size()) rowCells_[first + 1] = 0;
  int lastColumn = std::min(effect.placeColumn + cells - 1, cursor_.columns());
  rowEnd_ = std::max(rowEnd_, lastColumn);
  // The last column was written: the terminal waits with the wrap, the PC does not.
  if (effect.newRow) return emitLineBreak(screenRowOf(effect.placeColumn));
  // A narrow terminal's last column: it wraps by itself with the next character.
  wrapPending_ = screenColumnOf(lastColumn) == width_;
}

// Which of the terminal's rows of the model's row its cursor is on, the model's cursor
// standing in column.
int TerminalDevice::terminalRowFor(int column) const {
  return wrapPending_ ? screenRowOf(column - 1) : screenRowOf(column);
}

// To column 1 below every one of the terminal's rows the model's row took. The terminal
// sends LF as CR LF (terminal_restore.h).
void TerminalDevice::emitLineBreak(int terminalRow) {
  int lastRow = std::max(screenRowOf(std::max(rowEnd_, 1)), terminalRow);
  send(std::string(static_cast<std::size_t>(lastRow - terminalRow + 1), '\n'));
  wrapPending_ = false;
  newRowCells();
}

void TerminalDevice::newRowCells() {
  rowCells_.assign(static_cast<std::size_t>(cursor_.columns()), U' ');
  rowEnd_ = 0;
}

int TerminalDevice::screenRowOf(int column) const {
  return width_ >= cursor_.columns() ? 0 : (column - 1) / width_;
}

int TerminalDevice::screenColumnOf(int column) const {
  return width_ >= cursor_.columns() ? column : (column - 1) % width_ + 1;
}

// Without escape sequences: back with backspaces, forward by writing again what the row
// holds there.
void TerminalDevice::moveWithinPlainRow(int fromColumn, int toColumn) {
  if (toColumn == 1) return send("\r");
  if (toColumn < fromColumn) send(std::string(static_cast<std::size_t>(fromColumn - toColumn), '\b'));
  for (int column = fromColumn; column < toColumn; ++column)
    send(cellText(rowCells_[static_cast<std::size_t>(column - 1)]));
}

void TerminalDevice::moveWithinRow(int fromColumn, int toColumn) {
  if (dumb_) return moveWithinPlainRow(fromColumn, toColumn);
  int fromRow = screenRowOf(fromColumn);
  int fromScreenColumn = screenColumnOf(fromColumn);
  if (wrapPending_) {
    // CR leaves the pending wrap the same way on every terminal.
    send("\r");
    fromRow = terminalRowFor(fromColumn);
    fromScreenColumn = 1;
    wrapPending_ = false;
  }
  int toRow = screenRowOf(toColumn);
  int toScreenColumn = screenColumnOf(toColumn);
  if (toRow < fromRow) send(csi(fromRow - toRow, 'A'));
  // IND (down a row, column kept), not CUD: a row the wide row has not reached yet may
  // have to scroll into view; not LF, which the terminal sends as CR LF.
  for (int row = fromRow; row < toRow; ++row) send(kIndex);
  // CR even when the model has the cursor in column 1 already: it costs a byte and holds
  // when the model's column is wrong.
  if (toScreenColumn == 1)
    send("\r");
  else if (toScreenColumn == fromScreenColumn)
    return;
  else if (toScreenColumn < fromScreenColumn)
    send(csi(fromScreenColumn - toScreenColumn, 'D'));
  else
    send(csi(toScreenColumn - fromScreenColumn, 'C'));
}

// A rendition (ESC [ ... m) moves no cursor: it goes out untouched with the text around
// it (the restore puts the terminal's own colours back). A terminal that takes no
// escape sequences gets none, the program's own included.
void TerminalDevice::writeRendition(std::string_view sequence) {
  if (dumb_) return;
  send(sequence);
  sendUnlessHeld();
}

// From a reset, so that bold or reverse the program set itself does not stay.
void TerminalDevice::setColours(int text, int background) {
  if (dumb_) return;
  send(escape::colours(text, background));
  sendUnlessHeld();
}

void TerminalDevice::setCursorVisible(bool visible) {
  if (dumb_) return;
  send(visible ? escape::kCursorShown : escape::kCursorHidden);
  sendUnlessHeld();
}

void TerminalDevice::setOutputHeld(bool held) {
  held_ = held;
  if (!held) flush();
}

void TerminalDevice::flush() {
  if (pending_.empty()) return;
  // A terminal that is gone takes no output; the input side notices and ends the process.
  sink_.send(pending_.data(), pending_.size());
  if (writes_) writes_->addOwn(pending_.size());
  pending_.clear();
  // The start's request went out with this: it is given up kLateCursorReportMs from now.
  if (!requests_.empty() && requests_.back().expiresMs == kNotSent) {
    requests_.back().expiresMs = nowMs() + kLateCursorReportMs;
    noteAnswersAwaited();
  }
}

void TerminalDevice::moveCursor(int column, int row) {
  if (startRowOpen_) settlePosition();
  int fromColumn = cursor_.column();
  int fromRow = cursor_.row();
  column = std::clamp(column, 1, cursor_.columns());
  row = std::clamp(row, 1, cursor_.rows());
  if (row == fromRow) {
    log(LogEntry::Move, column, row);
    cursor_.moveTo(column, row);
    moveWithinRow(fromColumn, column);
    return sendUnlessHeld();
  }
  // Another row is an absolute place: the terminal is asked first when the row is unknown.
  if (!rowKnown_ && answered_ && requests_.empty()) requestPosition();
  settlePosition();
  log(LogEntry::Move, column, row);
  cursor_.moveTo(column, row);
  wrapPending_ = false;
  newRowCells();
  if (dumb_) {
    // No going up on a plain terminal: a new line, as on a pipe.
    send(std::string(static_cast<std::size_t>(row > fromRow ? row - fromRow : 1), '\n'));
    send("\r" + std::string(static_cast<std::size_t>(column - 1), ' '));
  } else if (width_ >= cursor_.columns()) {
    send(cursorTo(column, row));
    rowKnown_ = true;
  } else {
    send(cursorTo(1, row));
    moveWithinRow(1, column);
    rowKnown_ = true;
  }
  sendUnlessHeld();
}

void TerminalDevice::clearLineEnd() {
  if (startRowOpen_) settlePosition();
  clearRowFrom(cursor_.column());
  sendUnlessHeld();
}

void TerminalDevice::clearRowFrom(int column) {
  int end = rowEnd_;
  std::fill(rowCells_.begin() + (column - 1), rowCells_.end(), U' ');
  rowEnd_ = std::min(rowEnd_, column - 1);
  if (dumb_) {
    if (end < column) return;
    send(std::string(static_cast<std::size_t>(end - column + 1), ' '));
    send(std::string(static_cast<std::size_t>(end - column + 1), '\b'));
    return;
  }
  // Waiting to wrap with nothing written after the cursor: nothing to clear, and EL
  // would blank the last character instead.
  if (wrapPending_ && end < column) return;
  moveWithinRow(column, column);
  send(escape::kClearToRowEnd);
  // On a narrow terminal the rest of the row stands on the terminal's rows below.
  int below = std::max(0, screenRowOf(std::max(end, column)) - screenRowOf(column));
  for (int row = 0; row < below; ++row) {
    send(kIndex);
    send(escape::kClearRow);
  }
  if (below > 0) send(csi(below, 'A'));
}

void TerminalDevice::clearScreen() {
  bool onFreshRow = cursor_.column() == 1;
  log(LogEntry::Move, 1, 1);
  cursor_.moveTo(1, 1);
  wrapPending_ = false;
  startRowOpen_ = false;
  newRowCells();
  if (!dumb_) {
    send(escape::kClearScreen);
    rowKnown_ = true;
  } else if (!onFreshRow) {
    send("\n");  // as on a pipe: nothing is blanked, the next output starts a new line
  }
  sendUnlessHeld();
}

void TerminalDevice::readSize() {
  winsize size{};
  if (ioctl(output_, TIOCGWINSZ, &size) != 0 && ioctl(input_, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_col == 0 || size.ws_row == 0) return;  // the terminal does not say
  int columns = std::max<int>(size.ws_col, kPcColumns);
  // A terminal that cannot move the cursor up gets no narrow rows: it wraps as it wraps.
  width_ = dumb_ ? columns : size.ws_col;
  if (columns != cursor_.columns()) {
    std::u32string cells = rowCells_;
    cells.resize(static_cast<std::size_t>(columns), U' ');
    rowCells_ = cells;
    rowEnd_ = std::min(rowEnd_, columns);
  }
  cursor_.resize(columns, size.ws_row);
  // A resize clears the pending wrap: terminals move a cursor in the last column inward.
  wrapPending_ = false;
  mouse_.setRange(size.ws_col * kMouseUnitsPerCell, size.ws_row * kMouseUnitsPerCell);
}

// --- position reports --------------------------------------------------------------

// The answer takes a round trip through the terminal: the program goes on meanwhile
// (see the header). A narrow terminal's rows of the model's row need the start column
// from the first byte, and wait for it here.
void TerminalDevice::readStartPosition() {
  if (!queuePositionRequest()) return;
  if (width_ >= cursor_.columns()) {
    startGuessed_ = true;
    startRowOpen_ = true;
    return;
  }
  settlePosition();  // no answer in time: the model starts at column 1, row 1
}

// The start row's cells, kept from column 1, go to where the terminal put them from
// startColumn. Only those on the cursor's row stay in the row: the start row holds fewer
// than its columns, so they wrapped once at most. Ending exactly in the last column,
// they leave the terminal waiting to wrap where the PC has gone on: the line break is
// sent now.
void TerminalDevice::placeStartRowCells(int startColumn) {
  const int columns = cursor_.columns();
  // The model's column can never be beyond the row, whatever the report said.
  startColumn = std::clamp(startColumn, 1, columns);
  const int end = startColumn - 1 + rowEnd_;  // cells from the start row's column 1
  if (rowEnd_ == 0 || startColumn == 1) return;
  std::u32string written = rowCells_.substr(0, static_cast<std::size_t>(rowEnd_));
  const int cursorRow = end / columns;
  newRowCells();
  for (int i = 0; i < static_cast<int>(written.size()); ++i) {
    const int at = startColumn - 1 + i;
    if (at / columns != cursorRow) continue;
    rowCells_[static_cast<std::size_t>(at % columns)] = written[static_cast<std::size_t>(i)];
    rowEnd_ = at % columns + 1;
  }
  if (end == columns) {
    send("\n");
    sendUnlessHeld();
  }
}

void TerminalDevice::requestPosition() {
  if (queuePositionRequest()) flush();
}

// The request goes out with the next output sent (the start's, with the program's first
// output), and is given up kLateCursorReportMs after that. False on a terminal that is
// not asked.
bool TerminalDevice::queuePositionRequest() {
  if (dumb_ || !ready_) return false;
  // The answer must come in raw mode: a child may have put the terminal back in its
  // normal mode, which would echo the answer and hold it until a line end.
  terminalKeepRawMode();
  if (requests_.empty()) log_.clear();
  requests_.push_back(ReportRequest{log_.size(), kNotSent, false, cursor_.column(),
                                    terminalRowFor(cursor_.column())});
  send(escape::kAskPosition);
  return true;
}

// The restore waits for the answers sent and not yet taken in (terminal_restore.h).
void TerminalDevice::noteAnswersAwaited() {
  int sent = 0;
  for (const ReportRequest& request : requests_) sent += request.expiresMs != kNotSent ? 1 : 0;
  terminalAwaitAnswers(sent);
}

void TerminalDevice::log(LogEntry::Kind kind, int first, int second) {
  if (requests_.empty()) return;
  if (log_.size() >= kLogLimit) {
    // Too much to follow on from: the answers still come, but are dropped.
    for (ReportRequest& request : requests_) request.stale = true;
    return;
  }
  log_.push_back(LogEntry{kind, first, second});
}

void TerminalDevice::takeInPosition(const CursorReport& report) {
  ReportRequest request = requests_.front();
  requests_.pop_front();
  if (!request.stale) {
    if (startRowOpen_) placeStartRowCells(report.column - (request.column - 1));
    endStartGuess();
    // Where the terminal's cursor was when the request went out, then what came since.
    CursorModel followed = cursor_;
    // On a narrow terminal the report names one of the terminal's rows of the model's
    // row, and a column of that: the model's own column is kept.
    bool narrow = width_ < cursor_.columns();
    followed.moveTo(narrow ? request.column : report.column, report.row - (narrow ? request.screenRow : 0));
    for (std::size_t i = request.logStart; i < log_.size(); ++i) {
      const LogEntry& entry = log_[i];
      if (entry.kind == LogEntry::Byte)
        followed.write(static_cast<unsigned char>(entry.first));
      else if (entry.kind == LogEntry::Character)
        followed.place(entry.first);
      else
        followed.moveTo(entry.first, entry.second);
    }
    if (positionUnverified_ && followed.column() != cursor_.column()) {
      newRowCells();
      rowEnd_ = followed.column() - 1;
    }
    cursor_.moveTo(followed.column(), followed.row());
    rowKnown_ = true;
    answered_ = true;
  }
  if (requests_.empty()) {
    log_.clear();
    positionUnverified_ = false;
    // The answer came too late to follow on from: ask once more.
    if (request.stale) requestPosition();
    return;
  }
  // Entries only an answered request needed are dropped.
  std::size_t keep = requests_.front().logStart;
  log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(keep));
  for (ReportRequest& later : requests_) later.logStart -= keep;
}

void TerminalDevice::dropExpiredRequests(std::int64_t now) {
  bool dropped = false;
  while (!requests_.empty() && requests_.front().expiresMs < now) {
    requests_.pop_front();
    dropped = true;
  }
  if (!dropped) return;
  if (requests_.empty()) {
    endStartGuess();
    positionUnverified_ = false;
    log_.clear();
  }
}

// Waits for the outstanding answers (at most kCursorReportTimeoutMs): before an absolute
// move, where an answer decides where "this row" is, and before what needs the real place
// while the start's answer is still to come.
void TerminalDevice::settlePosition() {
  if (requests_.empty()) return;
  // The start's request may still wait for the first output.
  if (requests_.back().expiresMs == kNotSent) flush();
  std::int64_t deadline = nowMs() + kCursorReportTimeoutMs;
  while (!requests_.empty()) {
    std::int64_t left = deadline - nowMs();
    if (left <= 0) break;
    pump(static_cast<int>(left), -1);
  }
  // A terminal that did not answer in time: the model goes on from its own count, as from
  // column 1 of row 1 when the start was not answered.
  endStartGuess();
  positionUnverified_ = false;
}

void TerminalDevice::screenMayHaveChanged() {
  flush();
  rowKnown_ = false;
  requestPosition();
}

void TerminalDevice::takeProgramOutput() {
  if (!writes_) return;
  flushProgramStreams();
  writes_->addOwn(terminalTakeBytesWritten());
  if (!writes_->foreignWritesSinceLastLook() || dumb_) return;
  askPositionAfterProgramOutput();
}

// The program's output may have moved the terminal's cursor anywhere (or was written
// elsewhere: the count cannot tell a terminal from a file). The position is asked, and
// what needs the real place (the column, the row, the count of rows) waits for the answer;
// the answer follows on from where the cursor was when it was asked, as every answer
// does. An answer that moves the cursor shows that the row holds text the model did not
// write: its cells are taken as blanks written up to there.
//
// On a terminal narrower than 80 columns an answer names one of the terminal's rows of the
// model's row, which only the model's own count can tell: there the model goes on from its
// count.
void TerminalDevice::askPositionAfterProgramOutput() {
  if (!ready_ || width_ < cursor_.columns()) return;
  positionUnverified_ = true;
  requestPosition();
}

void TerminalDevice::continued() {
  // The shell wrote its lines while the program was stopped; the terminal's cursor stands
  // at the start of a fresh row. The row is drawn there again.
  for (ReportRequest& request : requests_) request.stale = true;
  // Drawn from column 1, the row's columns are the model's again.
  endStartGuess();
  redrawRow();
  rowKnown_ = false;
  requestPosition();
}

void TerminalDevice::redrawRow() {
  if (dumb_) {
    send("\r");
  } else {
    send("\r");
    send(escape::kClearToRowEnd);
  }
  wrapPending_ = false;
  for (int column = 1; column <= rowEnd_; ++column) {
    send(cellText(rowCells_[static_cast<std::size_t>(column - 1)]));
    wrapPending_ = !dumb_ && screenColumnOf(column) == width_;
  }
  moveWithinRow(rowEnd_ + 1, cursor_.column());
  flush();
}

// --- input -------------------------------------------------------------------------

bool TerminalDevice::pump(int waitMs, int extraDescriptor) {
  pollfd fds[3] = {{input_, POLLIN, 0},
                   {terminalResizeDescriptor(), POLLIN, 0},
                   {extraDescriptor, POLLIN, 0}};
  int ready = poll(fds, 3, waitMs);
  if (ready < 0) return false;  // EINTR: a signal came; the caller looks again
  if (fds[1].revents & POLLIN) takeScreenChanges();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
    char buffer[4096];
    ssize_t got = ::read(input_, buffer, sizeof buffer);
    if (got > 0) {
      // As many answers as requests are outstanding: with none, a report typed by a key
      // (Shift-F3 is ESC [ 1 ; 2 R) is a key.
      decoder_.expectCursorReports(requests_.size());
      decoder_.feed(buffer, static_cast<std::size_t>(got), microsecondsSince(start_));
    }
    else if (got == 0 || (errno != EINTR && errno != EAGAIN))
      inputEnded();
  }
  takeInReports();
  return extraDescriptor >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void TerminalDevice::takeScreenChanges() {
  ScreenChanges changes = terminalTakeScreenChanges();
  if (changes.resized) {
    // The start's answer would no longer say where the start row is.
    endStartGuess();
    for (ReportRequest& request : requests_) request.stale = true;
    readSize();
  }
  if (changes.continued) continued();
  if (changes.resized && !changes.continued) screenMayHaveChanged();
}

void TerminalDevice::takeInReports() {
  std::int64_t now = nowMs();
  decoder_.expire(microsecondsSince(start_));
  while (!requests_.empty()) {
    std::optional<CursorReport> report = decoder_.takeCursorReport();
    if (!report) break;
    takeInPosition(*report);
  }
  dropExpiredRequests(now);
  noteAnswersAwaited();
  bool reported = false;
  while (std::optional<MouseReport> report = decoder_.takeMouseReport()) {
    // A report while reporting is off was not asked for (typed or pasted, or left from
    // another program): it moves nothing, and a press in it would be waited for in vain.
    if (!reportingOn_) continue;
    mouse_.moveTo((report->column - 1) * kMouseUnitsPerCell, (report->row - 1) * kMouseUnitsPerCell);
    mouse_.setButtons(report->buttonMaskAfter(mouse_.buttons()));
    reported = true;
  }
  if (reported) updateMouseReporting();
}

bool TerminalDevice::keyWaiting() {
  if (!ready_) return false;
  terminalKeepRawMode();
  pump(0, -1);
  return decoder_.keyWaiting();
}

int TerminalDevice::getKey() {
  // Keys typed ahead are taken without a write in between: held output goes out only
  // before a read that has to wait (waitForInput sends it).
  while (!keyWaiting()) waitForInput(-1, -1);
  return decoder_.takeKey();
}

void TerminalDevice::waitForInput(std::int32_t timeoutMs, int extraDescriptor) {
  flush();
  terminalKeepRawMode();
  std::int64_t deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  std::uint64_t mouseChanges = mouse_.changeCount();
  int waitMs = 0;  // first look at what is already there
  for (;;) {
    bool extraReady = pump(waitMs, extraDescriptor);
    if (extraReady || decoder_.keyWaiting() || mouse_.changeCount() != mouseChanges) return;
    std::int64_t now = nowMs();
    if (deadline >= 0 && now >= deadline) return;
    std::int64_t wait = deadline < 0 ? -1 : deadline - now;
    // A pending Esc or partial sequence is settled when its time is due.
    if (std::optional<KeyDecoder::Microseconds> settle = decoder_.settleTime()) {
      // Whole milliseconds rounded up: the poll wakes when the time is up, not before.
      std::int64_t untilSettled =
          std::chrono::ceil<std::chrono::milliseconds>(*settle - microsecondsSince(start_)).count();
      untilSettled = std::max<std::int64_t>(0, untilSettled);
      wait = wait < 0 ? untilSettled : std::min(wait, untilSettled);
    }
    waitMs = static_cast<int>(std::min<std::int64_t>(wait, 24 * 60 * 60 * 1000));
  }
}

void TerminalDevice::inputEnded() {
  // The terminal is gone: no key can ever come. Nothing more can be shown either.
  pending_.clear();
  // Answers still on the way are left to the restore, which discards what comes.
  requests_.clear();
  endStartGuess();
  TerminalDevice::exitProcess(consoleEndOfInputExitCode());
}

// --- mouse -------------------------------------------------------------------------

void TerminalDevice::mouseInterrupt(MouseRegisters& registers) {
  // A terminal that takes no escape sequences cannot report the mouse: no driver.
  if (dumb_) {
    if (registers.ax == 0) registers.bx = 0;  // AX stays 0
    return;
  }
  if (registers.ax == 3 || registers.ax == 11) pump(0, -1);  // answer with the latest state
  mouse_.interrupt(registers);
  updateMouseReporting();
}

void TerminalDevice::setMouseTracking(bool on) {
  trackingRequested_ = on;
  updateMouseReporting();
}

void TerminalDevice::updateMouseReporting() {
  // Reporting also stays on while a button is held: switched off then, the release would
  // never be reported, and a wait for the buttons to be released would never end.
  bool wanted = ready_ && (trackingRequested_ || mouse_.cursorVisible() || mouse_.buttons() != 0);
  if (wanted == reportingOn_) return;
  flush();
  reportingOn_ = wanted;
  terminalSetMouseReporting(wanted);
}

// --- speaker, time, exit -----------------------------------------------------------

void TerminalDevice::speakerOn(int hertz) { soundStartTone(hertz); }

void TerminalDevice::speakerOff() { soundStopTone(); }

void TerminalDevice::sleepMs(std::int32_t milliseconds) {
  flush();
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int64_t TerminalDevice::nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
      .count();
}

void TerminalDevice::exitProcess(int code) {
  consoleNoteEnding(sink_.exitStatus(code));
  // The shell's prompt comes next: give it a line of its own, as a shell gives its own
  // prompt after a program whose last line has no line end. A program that ended its
  // last line already stands at the start of a fresh row, which stays the prompt's.
  if (column() != 1) write("\r\n", 2);
  flush();
  // An answer still on its way would otherwise be typed into the shell.
  settlePosition();
  soundShutdown();
  terminalRestore();
  std::fflush(nullptr);
  std::exit(sink_.exitStatus(code) & 0xFF);
}

}  // namespace brivel
