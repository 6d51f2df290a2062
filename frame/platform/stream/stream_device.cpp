#include "frame/platform/stream/stream_device.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <brivel/text/cp437.h>
#include "frame/platform/posix_io.h"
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

}  // namespace

StreamDevice::StreamDevice(int inputFd, int outputFd, int columns, int rows)
    : input_(inputFd), output_(outputFd), cursor_(columns, rows) {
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
  const char* const end = data + size;
  while (data < end) {
    // A run of printable ASCII that ends before the last column is itself the output
    // and moves the cursor along its row: it goes in at once.
    std::size_t room = static_cast<std::size_t>(cursor_.roomBeforeLastColumn());
    const char* const runLimit = data + std::min(static_cast<std::size_t>(end - data), room);
    const char* run = data;
    while (run < runLimit && isPrintableAscii(static_cast<unsigned char>(*run))) ++run;
    if (run == data) {
      writeOne(static_cast<unsigned char>(*data++));
      continue;
    }
    append(data, static_cast<std::size_t>(run - data));
    cursor_.advanceOnRow(static_cast<int>(run - data));
    data = run;
  }
}

void StreamDevice::writeOne(unsigned char byte) {
  int columnBefore = cursor_.column();
  CursorEffect effect = cursor_.write(byte);
  switch (byte) {
    case '\r':
    case '\n':
      appendRepeated(static_cast<char>(byte), 1);
      break;
    case '\b':
      if (cursor_.column() < columnBefore) appendRepeated('\b', 1);
      break;
    case '\t':
      appendRepeated(effect.newRow ? '\n' : '\t', 1);
      break;
    case '\a':
      break;
    default: {
      std::string_view utf8 = cp437Utf8View(byte);
      append(utf8.data(), utf8.size());
      if (effect.newRow) appendRepeated('\n', 1);
      break;
    }
  }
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

void StreamDevice::appendRepeated(char byte, std::size_t count) {
  if (count == 1) return append(&byte, 1);
  char run[64];
  std::memset(run, byte, sizeof run);
  while (count > 0) {
    std::size_t part = std::min(count, sizeof run);
    append(run, part);
    count -= part;
  }
}

void StreamDevice::flush() {
  std::size_t filled = buffered_.load(std::memory_order_relaxed);
  if (filled == 0) return;
  sending_ = 1;
  output_.send(buffer_, filled);
  buffered_.store(0, std::memory_order_relaxed);
  sending_ = 0;
}

void StreamDevice::sendFromSignalHandler() {
  // Interrupting a send, the handler leaves the buffer to it: writing the buffer again
  // would repeat what the interrupted write had already sent.
  if (sending_ || output_.failed()) return;
  std::size_t filled = buffered_.load(std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_acquire);
  // A signal must still end the process when nobody reads the output (a stopped pager):
  // the bytes go out in pieces a writable pipe takes without blocking, each waited for a
  // short time at most.
  constexpr std::size_t kPiece = 4096;
  constexpr int kWaitPerPieceMs = 100;
  for (std::size_t done = 0; done < filled;) {
    pollfd out{output_.fd(), POLLOUT, 0};
    if (poll(&out, 1, kWaitPerPieceMs) <= 0 || !(out.revents & POLLOUT)) break;
    ssize_t sent = ::write(output_.fd(), buffer_ + done, std::min(kPiece, filled - done));
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) break;
    done += static_cast<std::size_t>(sent);
  }
  buffered_.store(0, std::memory_order_relaxed);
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
    return;
  }
  appendRepeated('\n', static_cast<std::size_t>(toRow > fromRow ? toRow - fromRow : 1));
  appendRepeated(' ', static_cast<std::size_t>(toColumn - 1));
}

void StreamDevice::clearScreen() {
  if (cursor_.column() > 1) appendRepeated('\n', 1);
  cursor_.moveTo(1, 1);
}

// --- input -------------------------------------------------------------------------

void StreamDevice::takeByte(unsigned char byte) {
  // A 0 byte starts an extended key on the PC; a pipe has no extended keys, so a NUL kept
  // here would join the next byte into a pair and lose it.
  if (byte == 0) return;
  bool lineFeedOfCrLf = afterCarriageReturn_ && byte == '\n';
  afterCarriageReturn_ = byte == '\r';
  if (lineFeedOfCrLf) return;
  keys_.push_back(byte == '\n' || byte == '\r' ? 13 : byte);
}

void StreamDevice::readInput(bool block) {
  if (ended_) return;
  if (!block) {
    pollfd in{input_, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0) return;
  }
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(input_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ended_ = true;  // end of file, or an input that cannot be read: no key will come
      return;
    }
    for (ssize_t i = 0; i < got; ++i) takeByte(static_cast<unsigned char>(buffer[i]));
    return;
  }
}

bool StreamDevice::keyWaiting() {
  if (keys_.empty()) readInput(false);
  return !keys_.empty() || ended_;
}

int StreamDevice::getKey() {
  // Output goes out before a read that may block; while the script's keys are already
  // read in, it keeps collecting, so a long script is not one write per key.
  if (keys_.empty()) flush();
  while (keys_.empty() && !ended_) readInput(true);
  if (keys_.empty()) exitProcess(consoleEndOfInputExitCode());
  int key = keys_.front();
  keys_.pop_front();
  return key;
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
  flush();
  soundShutdown();
  std::fflush(nullptr);
  statusChosen = true;
  std::exit(exitStatus(code) & 0xFF);
}

}  // namespace brivel
