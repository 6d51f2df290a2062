// The console device of a process whose stdin or stdout is not a terminal (pipes, files,
// scripts).
//
// Keys are the bytes of stdin as they stand, except that a line end is Enter: LF, CR and
// CR LF each give one 13, and a NUL byte is dropped (on the PC a 0 starts an extended
// key, and a pipe has none: kept, it would swallow the byte after it). Its input is a
// script, not keys typed ahead, so keysAreTypedAhead is false and discarding waiting keys
// discards nothing.
//
// End of input: from then on keyWaiting reports a key, so every wait for a key or an
// event ends at once (no wait is left that nothing could ever end, and none spins), and
// reading that key ends the process through exitProcess with the end-of-input exit code
// (consoleSetEndOfInputExitCode; 0 unless set).
//
// Output is plain text with no escape sequences: CP437 bytes as UTF-8, lines of at most
// 80 columns (the cursor model wraps there and a line break is written). Cursor moves
// become text that leaves the same picture when the stream is shown in a terminal:
//   - to the right on the same row: spaces;
//   - to the left on the same row: backspaces (as the BS byte does; nothing is erased);
//   - to a row further down: one line break per row, then spaces up to the column;
//   - to a row further up (there is no going back in a stream): one line break, then
//     spaces up to the column.
// Clearing the screen starts a new line (unless at column 1); clearing to the end of the
// row writes nothing, since what is already written cannot be taken back. BEL is not
// written. Output is buffered and sent before every blocking read, every sleep, at every
// flush of the stream (end of line) and at the exit.
//
// No mouse: the reset answers AX = 0 (no driver) and the other calls change nothing.
#pragma once

#include <deque>
#include <string>

#include "frame/console_device.h"
#include "frame/cursor_model.h"

namespace brivel {

class StreamDevice : public ConsoleDevice {
 public:
  explicit StreamDevice(int inputFd = 0, int outputFd = 1, int columns = 80, int rows = 25);
  ~StreamDevice() override;

  void write(const char* data, std::size_t size) override;
  void flush() override;
  void moveCursor(int column, int row) override;
  int column() const override { return cursor_.column(); }
  int row() const override { return cursor_.row(); }
  std::int64_t lineCount() const override { return cursor_.lineCount(); }
  void clearLineEnd() override {}
  void clearScreen() override;

  bool keyWaiting() override;
  int getKey() override;
  void waitForInput(std::int32_t timeoutMs, int extraDescriptor) override;
  bool keysAreTypedAhead() const override { return false; }
  bool inputEnded() const { return ended_ && keys_.empty(); }

  void speakerOn(int hertz) override;
  void speakerOff() override;
  void sleepMs(std::int32_t milliseconds) override;
  std::int64_t nowMs() override;

  void mouseInterrupt(MouseRegisters& registers) override;

  [[noreturn]] void exitProcess(int code) override;

 private:
  // Reads what stdin has (waiting for it when block is true) into the key queue.
  void readInput(bool block);
  void takeByte(unsigned char byte);

  int input_;
  int output_;
  CursorModel cursor_;
  std::string pending_;
  std::deque<unsigned char> keys_;
  bool ended_ = false;
  bool afterCarriageReturn_ = false;
};

}  // namespace brivel
