#include "frame/stream_device.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "frame/cp437.h"
#include "frame/posix_io.h"
#include "frame/sound.h"

namespace brivel {
namespace {

// Buffered output beyond this is sent at once, so a long computation's output is not
// held back without end.
constexpr std::size_t kFlushThreshold = 16384;

// The stream device in use, for the flush at exit (a return from main never reaches the
// device otherwise).
StreamDevice* activeDevice = nullptr;

void flushAtExit() {
  if (activeDevice) activeDevice->flush();
}

std::int64_t monotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

StreamDevice::StreamDevice(int inputFd, int outputFd, int columns, int rows)
    : input_(inputFd), output_(outputFd), cursor_(columns, rows) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(flushAtExit);
  }
  activeDevice = this;
}

StreamDevice::~StreamDevice() {
  flush();
  if (activeDevice == this) activeDevice = nullptr;
}

// --- output ------------------------------------------------------------------------

void StreamDevice::write(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    unsigned char byte = static_cast<unsigned char>(data[i]);
    int columnBefore = cursor_.column();
    CursorEffect effect = cursor_.write(byte);
    switch (byte) {
      case '\r':
      case '\n':
        pending_ += static_cast<char>(byte);
        break;
      case '\b':
        if (cursor_.column() < columnBefore) pending_ += '\b';
        break;
      case '\t':
        pending_ += effect.newRow ? '\n' : '\t';
        break;
      case '\a':
        break;
      default:
        pending_ += cp437ToUtf8(byte);
        if (effect.newRow) pending_ += '\n';
        break;
    }
  }
  if (pending_.size() >= kFlushThreshold) flush();
}

void StreamDevice::flush() {
  if (pending_.empty()) return;
  writeAllTo(output_, pending_);
  pending_.clear();
}

void StreamDevice::moveCursor(int column, int row) {
  int fromColumn = cursor_.column();
  int fromRow = cursor_.row();
  cursor_.moveTo(column, row);
  int toColumn = cursor_.column();
  int toRow = cursor_.row();
  if (toRow == fromRow) {
    if (toColumn > fromColumn) pending_.append(static_cast<std::size_t>(toColumn - fromColumn), ' ');
    if (toColumn < fromColumn) pending_.append(static_cast<std::size_t>(fromColumn - toColumn), '\b');
    return;
  }
  pending_.append(static_cast<std::size_t>(toRow > fromRow ? toRow - fromRow : 1), '\n');
  pending_.append(static_cast<std::size_t>(toColumn - 1), ' ');
}

void StreamDevice::clearScreen() {
  if (cursor_.column() > 1) pending_ += '\n';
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
  std::exit(code & 0xFF);
}

}  // namespace brivel
