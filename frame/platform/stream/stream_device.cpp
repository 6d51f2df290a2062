#include "frame/platform/stream/stream_device.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio_ext.h>
#include <sys/single_threaded.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include <brivel/text/cp437.h>
#include <brivel/frame/platform/text_encoding.h>
#include "frame/platform/output_text_decoder.h"
#include "frame/platform/posix_io.h"
#include "frame/platform/rendition_filter.h"
#include "frame/platform/sound.h"
#include "frame/platform/terminal/terminal_restore.h"

namespace brivel {
namespace {

// The stream device in use, for the flush at exit (a return from main never reaches the
// device otherwise) and in the signal handlers.
StreamDevice* activeDevice = nullptr;
// exitProcess has chosen the exit status; the flush at exit leaves it as it is.
bool statusChosen = false;

void flushAtExit() {
  if (!activeDevice) return;
  activeDevice->flush();
  if (statusChosen || !activeDevice->outputFailed()) return;
  // A return from main gives no exit code to change: the process ends here with the
  // failure's status, after what exit would still have done of its own.
  std::fflush(nullptr);
  soundShutdown();
  std::_Exit(activeDevice->exitStatus(0));
}

void sendAtSignal() {
  if (activeDevice) activeDevice->sendFromSignalHandler();
}

std::int64_t monotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool isPrintableAscii(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

// The bytes of a word that are not printable ASCII, as the high bit of each: a byte below
// 0x20 sets it in the first term, a byte of 0x7F or more in the second. A borrow or a
// carry may also flag a printable byte, but only one that lies after a byte flagged for
// itself: the first byte flagged is the first that is not printable.
template <typename Word>
Word notPrintable(Word word) {
  constexpr Word kEveryByte = static_cast<Word>(0x0101010101010101u);
  constexpr Word kHighBits = static_cast<Word>(0x8080808080808080u);
  const Word below = static_cast<Word>((word - kEveryByte * 0x20) & ~word & kHighBits);
  const Word above = static_cast<Word>(((word + kEveryByte) | word) & kHighBits);
  return static_cast<Word>(below | above);
}

// Where the first flagged byte of a word read from bytes stands.
template <typename Word>
std::size_t firstFlagged(Word flags, const char* bytes) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  (void)bytes;
  if constexpr (sizeof(Word) == 8)
    return static_cast<std::size_t>(__builtin_ctzll(flags)) / 8;
  else
    return static_cast<std::size_t>(__builtin_ctz(flags)) / 8;
#else
  (void)flags;
  std::size_t at = 0;
  while (isPrintableAscii(static_cast<unsigned char>(bytes[at]))) ++at;
  return at;
#endif
}

// Copies the word at from to to; returns how many of its bytes are printable before the
// first that is not (all of them: the size of the word).
template <typename Word>
std::size_t copyWordOfRun(char* to, const char* from) {
  Word word;
  std::memcpy(&word, from, sizeof word);
  std::memcpy(to, &word, sizeof word);
  const Word flags = notPrintable(word);
  return flags == 0 ? sizeof word : firstFlagged(flags, from);
}

// Copies the run of printable ASCII that starts at from, at most `most` bytes, to to, and
// returns its length; bytes of to after the run, up to `most`, may be overwritten. Most
// output is printable: the bytes are looked at eight at a time, the last few of a run as
// the word that ends at `most` (overlapping bytes already copied), and a run shorter than
// eight as two words of four.
std::size_t copyPrintableRun(char* to, const char* from, std::size_t most) {
  if (most < 4) {
    std::size_t done = 0;
    for (; done < most && isPrintableAscii(static_cast<unsigned char>(from[done])); ++done) to[done] = from[done];
    return done;
  }
  if (most < 8) {
    const std::size_t first = copyWordOfRun<std::uint32_t>(to, from);
    if (first < 4) return first;
    return most - 4 + copyWordOfRun<std::uint32_t>(to + most - 4, from + most - 4);
  }
  std::size_t done = 0;
  while (most - done >= 8) {
    const std::size_t part = copyWordOfRun<std::uint64_t>(to + done, from + done);
    done += part;
    if (part < 8) return done;
  }
  if (done == most) return done;
  return most - 8 + copyWordOfRun<std::uint64_t>(to + most - 8, from + most - 8);
}

}  // namespace

// stdout's buffer when the program chose none: the size of the device's own, so that a
// pipe or a file still gets its output in blocks that large.
namespace {

char stdoutBuffer[StreamDevice::kBufferSize];

void giveStdoutABuffer() {
  // Only before stdout was first used: a buffer the program set, or one stdio made at the
  // first write, stays.
  if (__fbufsize(stdout) == 0) std::setvbuf(stdout, stdoutBuffer, _IOFBF, sizeof stdoutBuffer);
}

}  // namespace

StreamDevice::StreamDevice(int inputFd, int outputFd, int columns, int rows)
    : CursorFollowingScreen(columns, rows),
      input_(inputFd),
      output_(outputFd),
      viaStdout_(outputFd == STDOUT_FILENO) {
  if (viaStdout_) {
    giveStdoutABuffer();
    // Line-buffered or unbuffered, stdio sends the program's text at once: the device's
    // must be in stdout before it from the start.
    throughStdio_ = __flbf(stdout) != 0 || __fbufsize(stdout) <= 1;
    stdoutBytesSince(stdoutMark_, false);
  }
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(flushAtExit);
    terminalSetSignalExitHook(sendAtSignal);
    terminalInstallSignalHandlers();
  }
  activeDevice = this;
  if (fcntl(outputFd, F_GETFD) < 0) output_.noteFailure(errno);  // closed from the start
}

StreamDevice::~StreamDevice() {
  flush();
  if (activeDevice == this) activeDevice = nullptr;
}

// --- output ------------------------------------------------------------------------

void StreamDevice::write(const char* data, std::size_t size) {
  // One printable character before the last column (an echoed key) goes straight in.
  if (size == 1 && isPrintableAscii(static_cast<unsigned char>(*data)) && cursor_.roomBeforeLastColumn() > 0) {
    appendByte(*data);
    cursor_.advanceOnRow(1);
    return handOver();
  }
  // An end of line on its own (std::endl) too.
  if (size == 1 && *data == '\n') {
    lineFeed();
    return handOver();
  }
  writeText(data, size);
  handOver();
}

void StreamDevice::writeText(const char* data, std::size_t size) {
  const char* const end = data + size;
  while (data < end) {
    // A run of printable ASCII that ends before the last column is itself the output
    // and moves the cursor along its row: it goes in at once.
    std::size_t room = static_cast<std::size_t>(cursor_.roomBeforeLastColumn());
    std::size_t run = appendPrintableRun(data, std::min(static_cast<std::size_t>(end - data), room));
    if (run > 0) {
      cursor_.advanceOnRow(static_cast<int>(run));
      data += run;
    } else if (*data == '\n') {
      lineFeed();
      ++data;
    } else {
      writeOne(static_cast<unsigned char>(*data++));
    }
  }
}

// The end of every line: the cursor model's line feed, and the byte as it is.
void StreamDevice::lineFeed() {
  cursor_.lineFeed();
  appendByte('\n');
}

void StreamDevice::writeOne(unsigned char byte) {
  int columnBefore = cursor_.column();
  cursor_.write(byte);
  switch (byte) {
    case '\r':
    case '\n':
      appendByte(static_cast<char>(byte));
      break;
    case '\b':
      if (cursor_.column() < columnBefore) appendByte('\b');
      break;
    case '\t':
      appendByte('\t');
      break;
    case '\a':
      break;
    default: {
      std::string_view utf8 = cp437Utf8View(byte);
      append(utf8.data(), utf8.size());
      break;
    }
  }
}

// A wide character that does not fit ends the model's row with a blank, as on the PC;
// the blank is the model's, not the output's.
void StreamDevice::writeCharacter(char32_t, std::string_view utf8, int cells) {
  if (cells > 0 && !cursor_.fitsOnRow(cells)) cursor_.write(' ');
  append(utf8.data(), utf8.size());
  if (cells > 0) cursor_.place(cells);
  handOver();
}

void StreamDevice::append(const char* bytes, std::size_t count) {
  std::size_t filled = buffered_.load(std::memory_order_relaxed);
  if (count <= kBufferSize - filled) {  // the usual case: it fits
    std::memcpy(buffer_ + filled, bytes, count);
    std::atomic_signal_fence(std::memory_order_release);
    buffered_.store(filled + count, std::memory_order_relaxed);
    return;
  }
  while (count > 0) {
    filled = buffered_.load(std::memory_order_relaxed);
    if (filled == kBufferSize) {
      flush();
      filled = 0;
    }
    std::size_t part = std::min(count, kBufferSize - filled);
    std::memcpy(buffer_ + filled, bytes, part);
    std::atomic_signal_fence(std::memory_order_release);
    buffered_.store(filled + part, std::memory_order_relaxed);
    bytes += part;
    count -= part;
  }
}

std::size_t StreamDevice::appendPrintableRun(const char* data, std::size_t most) {
  std::size_t filled = buffered_.load(std::memory_order_relaxed);
  if (filled == kBufferSize) {
    flush();
    filled = 0;
  }
  std::size_t copied = copyPrintableRun(buffer_ + filled, data, std::min(most, kBufferSize - filled));
  std::atomic_signal_fence(std::memory_order_release);
  buffered_.store(filled + copied, std::memory_order_relaxed);
  return copied;
}

void StreamDevice::appendRepeated(char byte, std::size_t count) {
  char run[64];
  std::memset(run, byte, sizeof run);
  while (count > 0) {
    std::size_t part = std::min(count, sizeof run);
    append(run, part);
    count -= part;
  }
}

// Until the program writes to stdout itself, the device's text goes to the descriptor
// from its own buffer, as fast as before; from then on (or from the start, when stdout is
// not fully buffered) it goes into stdout's buffer at the end of each operation, so that
// the two keep their order in one stream.
void StreamDevice::sendBuffer() {
  std::size_t filled = buffered_.load(std::memory_order_relaxed);
  if (filled == 0) return;
  sending_ = 1;
  if (!viaStdout_ || !throughStdio_) {
    output_.send(buffer_, filled);
  } else if (!output_.failed()) {
    std::fwrite(buffer_, 1, filled, stdout);
  }
  buffered_.store(0, std::memory_order_relaxed);
  sending_ = 0;
}

void StreamDevice::setOutputHeld(bool held) {
  held_ = held;
  if (!held) handOver();
}

void StreamDevice::handOverNow() {
  sendBuffer();
  // A std::cout of the program's own (sync_with_stdio(false)) writes to the descriptor
  // itself when it is flushed: the library's text must be there before it.
  if (coutBypassesLibrary()) return flush();
  stdoutBytesSince(stdoutMark_, false);
}

void StreamDevice::flush() {
  if (!viaStdout_) return sendBuffer();
  // Before the program wrote to stdout the device's own text is the older one.
  if (!throughStdio_) sendBuffer();
  if (__fpending(stdout) > 0 || throughStdio_) sendThroughStdio();
  stdoutBytesSince(stdoutMark_, true);
}

void StreamDevice::sendThroughStdio() {
  sendBuffer();
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // A reader that went away is no failure (posix_io.h); stdio keeps trying otherwise.
    int error = errno != 0 ? errno : EIO;
    if (error != EPIPE) output_.noteFailure(error);
    std::clearerr(stdout);
  }
}

// Before every operation: the usual answer, nothing happened, is a few loads and no call.
void StreamDevice::takeProgramOutput() {
  if (!viaStdout_) return;
  const bool threadsBegan = !throughStdio_ && !__libc_single_threaded;
  if (__builtin_expect(threadsBegan || stdoutMovedFrom(stdoutMark_) || coutBypassesLibrary(), 0))
    takeWhatTheProgramWrote();
}

void StreamDevice::takeWhatTheProgramWrote() {
  // Other threads may write to stdout at any moment, and stdio sends a full buffer in the
  // middle of a line: a write of the device's own there would split the line. From now on
  // the device's text goes through stdio, whose lock keeps every write whole.
  if (!throughStdio_ && !__libc_single_threaded) {
    throughStdio_ = true;
    handOver();
  }
  // stdout's buffer ending before the mark was sent meanwhile: all it holds is the
  // program's. One that was sent and took more than the mark again is not told apart;
  // its last line end, which the column depends on, is still seen.
  if (stdoutMovedFrom(stdoutMark_)) {
    follow(stdoutBytesSince(stdoutMark_, false));
    if (!throughStdio_) {
      // The device's text came before the program's, which stdio still holds.
      sendBuffer();
      throughStdio_ = true;
    }
  }
  if (!coutBypassesLibrary()) return;
  std::string_view cout = programCoutBytes();
  if (cout.empty()) return;
  // A std::cout of the program's own writes to the descriptor itself: what stdout holds
  // goes first, then its text.
  follow(cout);
  throughStdio_ = true;
  flush();
  std::cout.flush();
}

namespace {

// Moves a cursor model over text as the console's own output moves it: the program's
// rendition sequences take no cell (rendition_filter.h), UTF-8 characters their cells,
// code page 437 bytes one each (output_text_decoder.h); nothing is written.
class FollowingSink final : public RenditionSink, public OutputTextSink {
 public:
  explicit FollowingSink(CursorModel& cursor) : cursor_(cursor) {}
  void follow(std::string_view bytes) {
    RenditionFilter filter;
    filter.feed(bytes.data(), bytes.size(), *this);
    filter.settle(*this);
    decoder_.settle(*this);
  }
  void text(const char* bytes, std::size_t size) override {
    if (textEncoding() == TextEncoding::Cp437) return cp437(bytes, size);
    decoder_.feed(bytes, size, *this);
  }
  void rendition(std::string_view) override {}
  void cp437(const char* bytes, std::size_t size) override {
    for (std::size_t i = 0; i < size; ++i) cursor_.write(static_cast<unsigned char>(bytes[i]));
  }
  // As writeCharacter places a character in the model.
  void character(char32_t, std::string_view, int cells) override {
    if (cells <= 0) return;
    if (!cursor_.fitsOnRow(cells)) cursor_.write(' ');
    cursor_.place(cells);
  }

 private:
  CursorModel& cursor_;
  OutputTextDecoder decoder_;
};

}  // namespace

void StreamDevice::follow(std::string_view bytes) { FollowingSink(cursor_).follow(bytes); }

void StreamDevice::sendFromSignalHandler() {
  if (output_.failed()) return;
  // What stdout holds came before what the device still has once the text goes through
  // stdio, after it before. Interrupting stdio's own write, the handler may repeat a part
  // of it: the process is ending, and a repeated line is better than a lost prompt.
  std::string_view held = viaStdout_ ? stdoutPendingForSignal() : std::string_view();
  if (throughStdio_) sendFromSignalHandler(held.data(), held.size());
  // Interrupting a send, the handler leaves the buffer to it: writing the buffer again
  // would repeat what the interrupted write had already sent.
  if (!sending_) {
    std::size_t filled = buffered_.load(std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_acquire);
    sendFromSignalHandler(buffer_, filled);
    buffered_.store(0, std::memory_order_relaxed);
  }
  if (!throughStdio_) sendFromSignalHandler(held.data(), held.size());
}

// A signal must still end the process when nobody reads the output (a stopped pager):
// each piece waits a bounded time for room.
void StreamDevice::sendFromSignalHandler(const char* bytes, std::size_t size) {
  constexpr std::size_t kPiece = 4096;
  constexpr int kWaitPerPieceMs = 100;
  for (std::size_t done = 0; done < size;) {
    pollfd out{output_.fd(), POLLOUT, 0};
    if (poll(&out, 1, kWaitPerPieceMs) <= 0 || !(out.revents & POLLOUT)) break;
    ssize_t sent = ::write(output_.fd(), bytes + done, std::min(kPiece, size - done));
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) break;
    done += static_cast<std::size_t>(sent);
  }
}

void StreamDevice::moveCursor(int column, int row) {
  int fromColumn = cursor_.column();
  int fromRow = cursor_.row();
  cursor_.moveTo(column, row);
  int toColumn = cursor_.column();
  int toRow = cursor_.row();
  if (toRow == fromRow) {
    if (toColumn > fromColumn) appendRepeated(' ', static_cast<std::size_t>(toColumn - fromColumn));
    if (toColumn < fromColumn) appendRepeated('\b', static_cast<std::size_t>(fromColumn - toColumn));
    return handOver();
  }
  appendRepeated('\n', static_cast<std::size_t>(toRow > fromRow ? toRow - fromRow : 1));
  appendRepeated(' ', static_cast<std::size_t>(toColumn - 1));
  handOver();
}

void StreamDevice::clearScreen() {
  if (cursor_.column() > 1) appendByte('\n');
  cursor_.moveTo(1, 1);
  handOver();
}

// --- input -------------------------------------------------------------------------

// Drops the bytes at the front that give no key, when the next one is not a key as it
// stands; true when a key is there then.
bool StreamDevice::keyAtFrontAfterControl() {
  while (nextByte_ < byteCount_) {
    unsigned char byte = bytes_[nextByte_];
    // A 0 byte starts an extended key on the PC; a pipe has no extended keys, so a NUL
    // kept here would join the next byte into a pair and lose it.
    bool lineFeedOfCrLf = afterCarriageReturn_ && byte == '\n';
    afterCarriageReturn_ = false;
    if (byte != 0 && !lineFeedOfCrLf) return true;
    ++nextByte_;
  }
  return false;
}

std::ptrdiff_t StreamDevice::readStandardInput(char* data, std::size_t size) {
  flush();
  for (;;) {
    // The line feed of a CR LF whose CR was read as Enter belongs to that Enter.
    if (bytesLeft() && afterCarriageReturn_ && bytes_[nextByte_] == '\n') ++nextByte_;
    if (bytesLeft()) afterCarriageReturn_ = false;
    if (bytesLeft() || ended_) break;
    readInput(true);
  }
  std::size_t count = 0;
  while (count < size && bytesLeft()) {
    char byte = static_cast<char>(bytes_[nextByte_++]);
    data[count++] = byte;
    if (byte == '\n') break;  // one line at a time: the rest stays for the keys
  }
  return static_cast<std::ptrdiff_t>(count);
}

void StreamDevice::readInput(bool block) {
  if (ended_) return;
  if (!block) {
    pollfd in{input_, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0) return;
  }
  for (;;) {
    ssize_t got = ::read(input_, bytes_, sizeof bytes_);
    if (got < 0 && errno == EINTR) continue;
    // A descriptor left non-blocking (by a parent, a shell) has nothing yet: that is no
    // end. A read that may block waits for it; a look only looks.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!block) return;
      pollfd in{input_, POLLIN, 0};
      poll(&in, 1, -1);
      continue;
    }
    if (got < 0) inputFailed(errno);
    if (got <= 0) {
      ended_ = true;  // end of file, or an input that cannot be read: no key will come
      return;
    }
    nextByte_ = 0;
    byteCount_ = static_cast<std::size_t>(got);
    return;
  }
}

// Said once, as a failed write is (posix_io.h); the end then has the status of a failed
// input unless the program ends with a code of its own.
void StreamDevice::inputFailed(int error) {
  if (inputError_ != 0) return;
  inputError_ = error;
  std::string line = std::string(program_invocation_short_name) + ": cannot read standard input: " +
                     std::strerror(error) + "\n";
  writeAllTo(STDERR_FILENO, line);
}

int StreamDevice::endOfInputCode() const {
  int code = consoleEndOfInputExitCode();
  return inputError_ != 0 && (code & 0xFF) == 0 ? INPUT_FAILED_EXIT_STATUS : code;
}

bool StreamDevice::keyWaiting() {
  if (!keyAtFront()) readInput(false);
  return keyAtFront() || ended_;
}

int StreamDevice::getKey() {
  // Output goes out before a read that may block; while the script's keys are already
  // read in, it keeps collecting, so a long script is not one write per key.
  if (keyAtFront()) return takeKey();
  flush();
  while (!keyAtFront() && !ended_) readInput(true);
  if (!keyAtFront()) exitProcess(endOfInputCode());
  return takeKey();
}

std::size_t StreamDevice::takePrintableKeys(char* into, std::size_t most) {
  // Printable bytes are keys as they stand: the run starts after the bytes that give no
  // key (a NUL, the line feed of a CR LF) and ends at the first that is not printable.
  if (!keyAtFront()) return 0;
  const std::size_t room = static_cast<std::size_t>(std::max(0, cursor_.roomBeforeLastColumn()));
  const char* const keys = reinterpret_cast<const char*>(bytes_) + nextByte_;
  const std::size_t waiting = std::min({byteCount_ - nextByte_, most, room});
  const std::size_t count = copyPrintableRun(into, keys, waiting);
  if (count == 0) return 0;
  nextByte_ += count;
  afterCarriageReturn_ = false;
  return count;
}

void StreamDevice::waitForInput(std::int32_t timeoutMs, int extraDescriptor) {
  flush();
  std::int64_t deadline = timeoutMs < 0 ? -1 : monotonicMs() + timeoutMs;
  for (;;) {
    if (keyWaiting()) return;
    std::int64_t now = monotonicMs();
    if (deadline >= 0 && now >= deadline) return;
    pollfd fds[2] = {{input_, POLLIN, 0}, {extraDescriptor, POLLIN, 0}};
    int wait = deadline < 0 ? -1 : static_cast<int>(deadline - now);
    if (poll(fds, 2, wait) > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) return;
    // A readable input is read on the next keyWaiting; a line feed after a CR gives no
    // key and the wait goes on.
  }
}

// --- speaker, time, mouse, exit ----------------------------------------------------

void StreamDevice::speakerOn(int hertz) { soundStartTone(hertz); }

void StreamDevice::speakerOff() { soundStopTone(); }

void StreamDevice::sleepMs(std::int32_t milliseconds) {
  flush();
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int64_t StreamDevice::nowMs() { return monotonicMs(); }

void StreamDevice::mouseInterrupt(MouseRegisters& registers) {
  if (registers.ax == 0) registers.bx = 0;  // no driver: AX stays 0
}

void StreamDevice::exitProcess(int code) {
  consoleNoteEnding(exitStatus(code));
  flush();
  soundShutdown();
  std::fflush(nullptr);
  statusChosen = true;
  std::exit(exitStatus(code) & 0xFF);
}

}  // namespace brivel
