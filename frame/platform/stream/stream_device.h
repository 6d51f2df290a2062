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
// written.
//
// Output is collected in a buffer of kBufferSize bytes and sent when the buffer is full,
// before every read that may block, every wait and every sleep, and on every way out:
// exitProcess, a return from main or std::exit, and the signals whose handlers restore the
// terminal (see terminal_restore.h). So whoever is at the other end sees each prompt
// before the program waits, while an end of line or std::flush costs no write of its own.
// A failed write is said once on stderr and makes the exit status non-zero (posix_io.h).
//
// No mouse: the reset answers AX = 0 (no driver) and the other calls change nothing.
#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>
#include <deque>

#include "frame/platform/console_device.h"
#include "frame/platform/cursor_model.h"
#include "frame/platform/posix_io.h"

namespace brivel {

class StreamDevice : public ConsoleDevice {
 public:
  static constexpr std::size_t kBufferSize = 16384;

  explicit StreamDevice(int inputFd = 0, int outputFd = 1, int columns = 80, int rows = 25);
  ~StreamDevice() override;

  void write(const char* data, std::size_t size) override;
  void flush() override;
  void streamFlushed() override {}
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

  bool outputFailed() const { return output_.failed(); }
  int exitStatus(int code) const { return output_.exitStatus(code); }
  // Sends what is buffered with async-signal-safe calls only; for the signal handlers.
  void sendFromSignalHandler();

 private:
  void append(const char* bytes, std::size_t count);
  void appendRepeated(char byte, std::size_t count);
  void writeOne(unsigned char byte);
  // Reads what stdin has (waiting for it when block is true) into the key queue.
  void readInput(bool block);
  void takeByte(unsigned char byte);

  int input_;
  OutputChannel output_;
  CursorModel cursor_;
  // The buffer is a fixed array and its fill an atomic count, so that a signal handler
  // can send what is in it while the program was in the middle of adding to it.
  char buffer_[kBufferSize];
  std::atomic<std::size_t> buffered_{0};
  volatile std::sig_atomic_t sending_ = 0;
  std::deque<unsigned char> keys_;
  bool ended_ = false;
  bool afterCarriageReturn_ = false;
};

}  // namespace brivel
