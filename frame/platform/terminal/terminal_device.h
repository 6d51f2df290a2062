// The console device of a process whose stdin and stdout are a terminal.
//
// Output: CP437 bytes are shown as their Unicode characters in UTF-8, and UTF-8 characters
// (writeCharacter) as they are; the cursor model follows every byte and character. Writing
// the last column moves the cursor at once to column 1 of the next row (scrolling at the
// bottom), as the PC console does: terminals defer that wrap
// until the next character, so the device sends the line break itself. Everything written
// is sent before write returns, so a prompt is on the screen before the program waits;
// while the output is held (ConsoleOutputHold: the line editor, for each key) writes,
// moves and clearing are collected and sent in one write before the next wait.
//
// Moves within the cursor's own row (Backspace, Esc erasing, the marker's column) are sent
// relative to where the terminal's cursor is: CR, CUF, CUB, and LF for the rows of a wide
// row on a narrow terminal. They stay right when the model's absolute row is stale or
// unknown. Only a move to another row is absolute (CUP); while a position report is still
// outstanding it waits for the answer first (at most kCursorReportTimeoutMs).
//
// Size: the terminal's own columns and rows (TIOCGWINSZ at the start and on SIGWINCH; 80
// by 25 when the terminal does not say). Below 80 columns a row still holds 80 columns, as
// on the PC, and the terminal shows it over several of its own rows: the line-full rule,
// the marker's column and the recall work as at 80 columns.
//
// Position: asked with ESC [ 6 n at the start, and again after a resize, a continue after
// a stop, and the end of graphics mode. The start's request goes out with the first
// output, in the same write, and the start does not wait for the answer: until it comes
// the model stands in column 1 of row 1, and what depends on the real place waits for it
// then (at most kCursorReportTimeoutMs), while everything else goes out at once:
//  - on the start row, the model's columns are a guess. Its printable characters go out
//    as they are, since the terminal places them by itself; a line break first writes a
//    blank and a backspace, which take a terminal waiting to wrap after the last column
//    onto the next row and leave any other where it was, so the break lands where the
//    PC's would. The column, the count of rows, moves, CR, BS, tab, clearing and a
//    character that may not fit wait for the answer;
//  - below it the columns are exact and only the row is a guess: row() and moves to
//    another row wait for the answer.
// A narrow terminal (below 80 columns) waits for the answer at the start. An answer that
// comes late (a slow link) still corrects the model: the answer tells where the cursor was
// when the request went out, and what was written since is followed on from there.
// Requests not answered within kLateCursorReportMs of being sent are given up; the model
// then goes on from its own count.
//
// Output the program wrote around the library (printf, std::cerr, a child process; see
// program_streams.h) may have moved the terminal's cursor anywhere: when the process wrote
// bytes the device did not send, the position is asked again, and the column, the row and
// the count of rows wait for the answer (at most kCursorReportTimeoutMs).
//
// Continue after a stop: the shell wrote on the screen meanwhile, so the cursor's row (the
// prompt and what was typed) is drawn again from column 1 where the terminal's cursor now
// stands, and the position is asked again.
//
// A terminal that cannot move the cursor (TerminalKind::Dumb: TERM unset, "dumb", or one
// with no terminfo entry) gets no escape sequences at all: moves left are backspaces,
// moves right write again what the row holds, clearing to the end of the row overwrites
// with blanks, and the position is never asked. Keys are still read raw.
//
// Input: raw mode (see terminal_restore.h); bytes go through the KeyDecoder. Waiting
// blocks in poll(2) on the terminal, the resize pipe and the caller's extra descriptor,
// never spinning; a lone Esc is settled when its timeout is due (ESCDELAY milliseconds,
// see KeyDecoder::escapeTimeoutFrom). When the terminal goes
// away (end of file or an error on reading), the process ends through exitProcess with
// the end-of-input exit code.
//
// Mouse: a MouseDriverModel in text units (8 per cell: x = (column - 1) * 8,
// y = (row - 1) * 8), fed by SGR mouse reports. The reset reports a driver with three
// buttons: a terminal cannot tell whether a mouse is there, and reporting one costs a
// program nothing when no reports ever come (no buttons, the position standing still).
// Mouse reporting is on while tracking is requested, the driver's cursor is shown, or a
// button is held (so that its release is still reported). A report that arrives while
// reporting is off was not asked for and is dropped.
//
// Speaker: the sound module's tone (frame/platform/sound.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "frame/platform/console_device.h"
#include "frame/platform/cursor_model.h"
#include "frame/platform/terminal/key_decoder.h"
#include "frame/platform/terminal/terminal_kind.h"
#include "frame/platform/mouse_driver_model.h"
#include "frame/platform/posix_io.h"
#include "frame/platform/program_streams.h"

namespace brivel {

class TerminalDevice : public CursorFollowingScreen<ConsoleDevice> {
 public:
  static constexpr int kCursorReportTimeoutMs = 100;
  static constexpr std::int64_t kLateCursorReportMs = 3000;
  // The start's position request not yet sent: it waits with the output for the next
  // write (every later request is sent at once).
  static constexpr std::int64_t kNotSent = INT64_MAX;
  // The PC console's row: narrower terminals still get rows of this many columns.
  static constexpr int kPcColumns = 80;
  // Room made at the start for output not yet sent.
  static constexpr std::size_t kPendingReserved = 4096;

  // What the device does when the program wrote around it.
  enum class ProgramOutput {
    Ignored,  // a device under test, whose process writes for its own reasons
    Watched,  // the program's device: its writes are counted (program_streams.h)
  };
  // Puts the terminal on inputFd into raw mode. ready() is false when it is not a
  // terminal whose settings can be changed.
  explicit TerminalDevice(int inputFd = 0, int outputFd = 1, TerminalKind kind = TerminalKind::Capable,
                          ProgramOutput programOutput = ProgramOutput::Ignored);
  ~TerminalDevice() override;

  bool ready() const { return ready_; }
  // Columns of the cursor model's row: the terminal's width, at least kPcColumns.
  int columns() const { return cursor_.columns(); }
  // The terminal's own width.
  int width() const { return width_; }
  // Rows of the cursor model: the terminal's own.
  int rows() const { return cursor_.rows(); }
  // Position requests sent and not yet answered or given up.
  std::size_t outstandingReports() const { return requests_.size(); }
  // How many times output was sent to the terminal: one write for the echo and moves of a
  // key when the output is held.
  std::size_t sends() const { return sink_.sends(); }

  int column() override;
  int row() override;
  std::int64_t lineCount() override;

  void write(const char* data, std::size_t size) override;
  void writeCharacter(char32_t codePoint, std::string_view utf8, int cells) override;
  void flush() override;
  void setOutputHeld(bool held) override;
  void streamFlushed() override { sendUnlessHeld(); }
  void moveCursor(int column, int row) override;
  void clearLineEnd() override;
  void clearScreen() override;
  void screenMayHaveChanged() override;
  void takeProgramOutput() override;
  void writeRendition(std::string_view sequence) override;
  void setColours(int text, int background) override;
  void setCursorVisible(bool visible) override;

  bool keyWaiting() override;
  int getKey() override;
  void waitForInput(std::int32_t timeoutMs, int extraDescriptor) override;

  void speakerOn(int hertz) override;
  void speakerOff() override;
  void sleepMs(std::int32_t milliseconds) override;
  std::int64_t nowMs() override;

  void mouseInterrupt(MouseRegisters& registers) override;
  void setMouseTracking(bool on) override;

  [[noreturn]] void exitProcess(int code) override;

 private:
  struct ReportRequest {
    std::size_t logStart;     // the first entry of log_ written after this request
    std::int64_t expiresMs;   // given up after this time (kNotSent: not sent yet)
    bool stale;               // asked before a resize or a continue, or too much written
                              // since: its answer is dropped
    int column;               // the model's column then
    int screenRow;            // which of the terminal's rows of the model's row it was on
  };
  // What moved the model since the oldest outstanding request, to follow on from a late
  // answer.
  struct LogEntry {
    enum Kind { Byte, Character, Move } kind;
    int first;   // the byte, the cells of a character, or the column
    int second;  // the row
  };

  void emit(unsigned char byte);
  void emitPrintable(unsigned char byte, const CursorEffect& effect);
  void placeCells(char32_t codePoint, int cells, const CursorEffect& effect);
  void emitLineBreak(int terminalRow);
  int terminalRowFor(int column) const;
  void send(std::string_view text) { pending_.append(text); }
  // Sends what is pending, unless the output is held (it then goes out before the next
  // wait, or when the hold ends).
  void sendUnlessHeld() {
    if (!held_) flush();
  }
  // The terminal's cursor within the model's row: which of the terminal's rows of it (0
  // for the first) and which of its columns, for a column of the model's row.
  int screenRowOf(int column) const;
  int screenColumnOf(int column) const;
  void moveWithinRow(int fromColumn, int toColumn);
  void moveWithinPlainRow(int fromColumn, int toColumn);
  void clearRowFrom(int column);
  void newRowCells();
  void redrawRow();
  void askPositionAfterProgramOutput();
  void requestPosition();
  bool queuePositionRequest();
  void takeInPosition(const CursorReport& report);
  void dropExpiredRequests(std::int64_t now);
  void settlePosition();
  void log(LogEntry::Kind kind, int first, int second);
  void noteAnswersAwaited();
  // Waits up to waitMs (0: just looks, negative: no limit) for the terminal, a resize or
  // the extra descriptor; takes in what arrived. True when the extra descriptor is ready.
  bool pump(int waitMs, int extraDescriptor);
  void takeInReports();
  void takeScreenChanges();
  void readSize();
  void readStartPosition();
  void settleStartRowFor(unsigned char byte);
  void placeStartRowCells(int startColumn);
  void endStartGuess() { startGuessed_ = startRowOpen_ = false; }
  void continued();
  void updateMouseReporting();
  [[noreturn]] void inputEnded();

  int input_;
  int output_;
  bool dumb_;
  bool ready_ = false;
  int width_ = kPcColumns;
  // The terminal sits in its last column, its wrap still to come (narrow terminals only;
  // the model's cursor is already on the next of the terminal's rows).
  bool wrapPending_ = false;
  // The model's row as written: its cells (code points; 0 for the second cell of a wide
  // character) and how far it was written (0: nothing).
  std::u32string rowCells_;
  int rowEnd_ = 0;
  std::deque<ReportRequest> requests_;
  std::vector<LogEntry> log_;
  bool rowKnown_ = false;
  bool answered_ = false;  // the terminal answered a position request at least once
  // The start's position request is not answered yet: the model's place is column 1 of
  // row 1 until the answer corrects it.
  bool startGuessed_ = false;
  // ... and the cursor is still on the row where the program started, whose cells
  // rowCells_ holds from column 1: the terminal's columns are the start column's.
  bool startRowOpen_ = false;
  // The program wrote around the device since the model was last sure of its place: what
  // needs the real place waits for the answer asked then.
  bool positionUnverified_ = false;
  KeyDecoder decoder_;
  MouseDriverModel mouse_;
  std::string pending_;  // output not yet written to the terminal
  bool held_ = false;    // setOutputHeld: writes, moves and clearing keep collecting
  OutputChannel sink_;   // output_, remembering a failed write for the exit status
  std::unique_ptr<ProcessWriteCount> writes_;  // null when program output is ignored
  std::chrono::steady_clock::time_point start_;
  bool trackingRequested_ = false;
  bool reportingOn_ = false;
};

}  // namespace brivel
