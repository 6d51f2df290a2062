// The console device of a process whose stdin or stdout is not a terminal (pipes, files,
// scripts).
//
// Keys are the bytes of stdin as they stand, except that a line end is Enter: LF, CR and
// CR LF each give one 13, and a NUL byte is dropped (on the PC a 0 starts an extended
// key, and a pipe has none: kept, it would swallow the byte after it). Its input is a
// script, not keys typed ahead, so keysAreTypedAhead is false and discarding waiting keys
// discards nothing.
//
// A stdin left non-blocking is waited on as any other. One that cannot be read (a folder,
// a descriptor open for writing only) is said once on stderr ("cannot read standard
// input: Is a directory") and ends the program as the end of input does, with status
// INPUT_FAILED_EXIT_STATUS where it would have been 0.
//
// End of input: from then on keyWaiting reports a key, so every wait for a key or an
// event ends at once (no wait is left that nothing could ever end, and none spins), and
// reading that key ends the process through exitProcess with the end-of-input exit code
// (consoleSetEndOfInputExitCode; 0 unless set).
//
// Output is plain text with no escape sequences: CP437 bytes as UTF-8, and nothing that
// was not written: the cursor model wraps at 80 columns (the line-full rule, the marker's
// column) without a line break in the output. Cursor moves become text that leaves the
// same picture when the stream is shown in a terminal:
//   - to the right on the same row: spaces;
//   - to the left on the same row: backspaces (as the BS byte does; nothing is erased);
//   - to a row further down: one line break per row, then spaces up to the column;
//   - to a row further up (there is no going back in a stream): one line break, then
//     spaces up to the column.
// Clearing the screen starts a new line (unless at column 1); clearing to the end of the
// row writes nothing, since what is already written cannot be taken back. BEL is not
// written.
//
// On standard output, once the program wrote to stdout itself (or from the start when
// stdout is not fully buffered), the device's text goes into stdout's own buffer at the
// end of each operation, after what printf and the rest of stdio wrote before it: one
// stream, in order whatever the buffering, emptied by fflush(stdout) (before a fork, a
// system()) as in any program. Before that the device's own buffer holds it (a fork
// sends it first). stdout gets a buffer of kBufferSize bytes unless the program chose
// one before; the output is sent when full, before every read that may block, every wait and every
// sleep, and on every way out: exitProcess, a return from main or std::exit, and the
// signals whose handlers restore the terminal (see terminal_restore.h). So whoever is at
// the other end sees each prompt before the program waits, while an end of line or
// std::flush costs no write of its own. The cursor model counts the columns of the text
// stdio took from the program, as far as stdout's buffer still holds it
// (program_streams.h). A failed write is said once on stderr and makes the exit status
// non-zero (posix_io.h). On another descriptor (tests) the device writes it itself.
//
// Standard input (std::cin, scanf, fgets, getchar once startProgram routed it): the same
// bytes, as they stand, taken from the one queue the keys come from, never more than one
// line per read, so that stdio holds no bytes past the line it was asked for. Mixing the
// two is consistent: each byte of stdin is read exactly once, in order, either as a key
// (inputString, inputInt, waitKey) or by the standard streams; a CR LF read as Enter by
// the keys leaves no line feed behind for the streams. What stdio keeps for itself stays
// there (scanf("%d") leaves the line's '\n' in stdio's buffer, as C does), and the keys
// then go on with the next line.
//
// No mouse: the reset answers AX = 0 (no driver) and the other calls change nothing.
#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>
#include <memory>
#include <string_view>

#include "frame/platform/console_device.h"
#include "frame/platform/posix_io.h"
#include "frame/platform/program_streams.h"

namespace brivel {

class StreamDevice : public CursorFollowingScreen<ConsoleDevice> {
 public:
  static constexpr std::size_t kBufferSize = 65536;
  // Input is read in pieces of up to this many bytes (a pipe's whole buffer).
  static constexpr std::size_t kInputSize = 65536;

  explicit StreamDevice(int inputFd = 0, int outputFd = 1, int columns = 80, int rows = 25);
  ~StreamDevice() override;

  void write(const char* data, std::size_t size) override;
  // UTF-8 characters are written as they are; the cursor model counts their cells.
  void writeCharacter(char32_t codePoint, std::string_view utf8, int cells) override;
  void flush() override;
  void streamFlushed() override {}
  // While held (the line editor's entry), no code of the program's runs on this thread:
  // the text goes to stdout when the hold ends or a read may block.
  void setOutputHeld(bool held) override;
  void takeProgramOutput() override;
  void moveCursor(int column, int row) override;
  void clearLineEnd() override {}
  void clearScreen() override;

  bool keyWaiting() override;
  int getKey() override;
  std::size_t takePrintableKeys(char* into, std::size_t most) override;
  void waitForInput(std::int32_t timeoutMs, int extraDescriptor) override;
  bool keysAreTypedAhead() const override { return false; }
  // The bytes of stdin as they stand, from the same bytes the keys come from: each byte
  // is read either as a key or here, in the order it came (see readStandardInput).
  std::ptrdiff_t readStandardInput(char* data, std::size_t size) override;
  bool inputEnded() { return ended_ && !keyAtFront(); }

  void speakerOn(int hertz) override;
  void speakerOff() override;
  void sleepMs(std::int32_t milliseconds) override;
  std::int64_t nowMs() override;

  void mouseInterrupt(MouseRegisters& registers) override;

  [[noreturn]] void exitProcess(int code) override;

  bool outputFailed() const { return output_.failed(); }
  void noteOutputFailure(int error) { output_.noteFailure(error); }
  int exitStatus(int code) const { return output_.exitStatus(code); }
  // Sends what is buffered with async-signal-safe calls only; for the signal handlers.
  void sendFromSignalHandler();

 private:
  // Everything write takes but a single printable character.
  void writeText(const char* data, std::size_t size);
  // Appends the run of printable ASCII at data, at most `most` bytes; returns its length.
  std::size_t appendPrintableRun(const char* data, std::size_t most);
  void append(const char* bytes, std::size_t count);
  void appendByte(char byte) {
    std::size_t filled = buffered_.load(std::memory_order_relaxed);
    if (filled == kBufferSize) return append(&byte, 1);
    buffer_[filled] = byte;
    std::atomic_signal_fence(std::memory_order_release);
    buffered_.store(filled + 1, std::memory_order_relaxed);
  }
  void appendRepeated(char byte, std::size_t count);
  // Gives what the buffer holds to stdout's buffer (on standard output), at the end of
  // each operation, so that the program's own stdio output after it comes after it. Inline:
  // until the text goes through stdio it is one test at the end of every write.
  void handOver() {
    if (throughStdio_ && !held_) handOverNow();
  }
  void handOverNow();
  void sendBuffer();
  void inputFailed(int error);
  int endOfInputCode() const;
  void sendThroughStdio();
  // What takeProgramOutput does once something did happen; out of line.
  __attribute__((noinline)) void takeWhatTheProgramWrote();
  // Moves the cursor model over text the program wrote, without writing it, as the
  // console's decoding of output would.
  void follow(std::string_view bytes);
  void sendFromSignalHandler(const char* bytes, std::size_t size);
  void lineFeed();
  void writeOne(unsigned char byte);
  // Reads what stdin has (waiting for it when block is true) into bytes_, whose bytes are
  // all taken by then.
  void readInput(bool block);
  bool bytesLeft() const { return nextByte_ < byteCount_; }
  // Whether a key is next, dropping the bytes before it that give none (a NUL, the line
  // feed of a CR LF). Most bytes are a key as they stand: those are looked at inline.
  bool keyAtFront() {
    if (bytesLeft() && bytes_[nextByte_] > '\r') {
      afterCarriageReturn_ = false;
      return true;
    }
    return keyAtFrontAfterControl();
  }
  bool keyAtFrontAfterControl();
  // The key at the front, which keyAtFront found; a line end (CR or LF) is Enter (13).
  int takeKey() {
    unsigned char byte = bytes_[nextByte_++];
    afterCarriageReturn_ = byte == '\r';
    return byte == '\n' || byte == '\r' ? 13 : byte;
  }

  int input_;
  OutputChannel output_;
  const bool viaStdout_;
  const char* stdoutMark_ = nullptr;  // where stdout's buffer ended after the last hand-over
  bool held_ = false;
  int inputError_ = 0;  // the errno of a read of stdin that failed (EISDIR, EBADF), or 0
  bool throughStdio_ = false;  // the device's text goes into stdout's buffer (sendBuffer)
  // The buffer is a fixed array and its fill an atomic count, so that a signal handler
  // can send what is in it while the program was in the middle of adding to it.
  char buffer_[kBufferSize];
  std::atomic<std::size_t> buffered_{0};
  volatile std::sig_atomic_t sending_ = 0;
  // The bytes of the last read: bytes_[nextByte_] up to bytes_[byteCount_] are not taken
  // yet, as keys or as standard input.
  unsigned char bytes_[kInputSize];
  std::size_t nextByte_ = 0;
  std::size_t byteCount_ = 0;
  bool ended_ = false;
  bool afterCarriageReturn_ = false;  // the last key taken was a CR: an LF next is its own
};

}  // namespace brivel
