// The console device of a process whose stdin and stdout are a terminal.
//
// Output: CP437 bytes are shown as their Unicode characters in UTF-8; the cursor model
// follows every byte. Writing the last column moves the cursor at once to column 1 of the
// next row (scrolling at the bottom), as the PC console does: terminals defer that wrap
// until the next character, so the device sends the line break itself. Cursor moves and
// clearing are ECMA-48 sequences (CUP, EL, ED). Everything written is sent before write
// returns, so a prompt is on the screen before the program waits.
//
// Size: the terminal's own columns and rows (TIOCGWINSZ at the start and on SIGWINCH; 80
// by 25 when the terminal does not say). Start position: one cursor position report
// (ESC [ 6 n) answered within kCursorReportTimeoutMs, else column 1, row 1.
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
// Speaker: the sound module's tone (frame/sound.h).
#pragma once

#include <chrono>
#include <string>

#include "frame/console_device.h"
#include "frame/cursor_model.h"
#include "frame/key_decoder.h"
#include "frame/mouse_driver_model.h"
#include "frame/posix_io.h"

namespace brivel {

class TerminalDevice : public ConsoleDevice {
 public:
  static constexpr int kCursorReportTimeoutMs = 100;

  // Puts the terminal on inputFd into raw mode. ready() is false when it is not a
  // terminal whose settings can be changed.
  explicit TerminalDevice(int inputFd = 0, int outputFd = 1);
  ~TerminalDevice() override;

  bool ready() const { return ready_; }
  int columns() const { return cursor_.columns(); }
  int rows() const { return cursor_.rows(); }

  void write(const char* data, std::size_t size) override;
  void flush() override;
  void moveCursor(int column, int row) override;
  int column() const override { return cursor_.column(); }
  int row() const override { return cursor_.row(); }
  std::int64_t lineCount() const override { return cursor_.lineCount(); }
  void clearLineEnd() override;
  void clearScreen() override;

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
  void emit(unsigned char byte);
  // Waits up to waitMs (0: just looks, negative: no limit) for the terminal, a resize or
  // the extra descriptor; takes in what arrived. True when the extra descriptor is ready.
  bool pump(int waitMs, int extraDescriptor);
  void takeInReports();
  void readSize();
  void readStartPosition();
  void updateMouseReporting();
  [[noreturn]] void inputEnded();

  int input_;
  int output_;
  bool ready_ = false;
  CursorModel cursor_;
  KeyDecoder decoder_;
  MouseDriverModel mouse_;
  std::string pending_;  // output not yet written to the terminal
  OutputChannel sink_;   // output_, remembering a failed write for the exit status
  std::chrono::steady_clock::time_point start_;
  std::int64_t cursorReportExpiresMs_ = 0;
  bool trackingRequested_ = false;
  bool reportingOn_ = false;
};

}  // namespace brivel
