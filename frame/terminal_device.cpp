#include "frame/terminal_device.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "frame/cp437.h"
#include "frame/key_codes.h"
#include "frame/posix_io.h"
#include "frame/sound.h"
#include "frame/terminal_restore.h"

namespace brivel {
namespace {

constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 25;
constexpr int kMouseUnitsPerCell = MOUSE_UNITS_PER_CELL;
// A cursor report arriving later than this after the request is no longer waited for,
// but still taken out of the input rather than typed.
constexpr std::int64_t kLateCursorReportMs = 2000;

std::string cursorTo(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

TerminalDevice::TerminalDevice(int inputFd, int outputFd)
    : input_(inputFd),
      output_(outputFd),
      cursor_(kDefaultColumns, kDefaultRows),
      mouse_(kDefaultColumns * kMouseUnitsPerCell, kDefaultRows * kMouseUnitsPerCell,
             kMouseUnitsPerCell, kMouseUnitsPerCell, 3),
      start_(std::chrono::steady_clock::now()) {
  ready_ = terminalEnterRawMode(input_, output_);
  if (!ready_) return;
  readSize();
  readStartPosition();
}

TerminalDevice::~TerminalDevice() {
  if (!ready_) return;
  flush();
  terminalRestore();
}

// --- output ------------------------------------------------------------------------

void TerminalDevice::write(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) emit(static_cast<unsigned char>(data[i]));
  flush();
}

void TerminalDevice::emit(unsigned char byte) {
  CursorEffect effect = cursor_.write(byte);
  switch (byte) {
    case '\r':
      pending_ += '\r';
      return;
    case '\n':
      pending_ += "\r\n";  // output processing is off: LF alone would keep the column
      return;
    case '\b':
      pending_ += '\b';
      return;
    case '\a':
      pending_ += '\a';
      return;
    case '\t':
      // The terminal's tab stops may be set differently; go to the model's column.
      pending_ += effect.newRow ? std::string("\r\n") : "\x1b[" + std::to_string(cursor_.column()) + "G";
      return;
    default:
      break;
  }
  pending_ += cp437ToUtf8(byte);
  // The last column was written: the terminal waits with the wrap, the PC does not.
  if (effect.newRow) pending_ += "\r\n";
}

void TerminalDevice::flush() {
  if (pending_.empty()) return;
  // A terminal that is gone takes no output; the input side notices and ends the process.
  writeAllTo(output_, pending_);
  pending_.clear();
}

void TerminalDevice::moveCursor(int column, int row) {
  cursor_.moveTo(column, row);
  pending_ += cursorTo(cursor_.column(), cursor_.row());
  flush();
}

void TerminalDevice::clearLineEnd() {
  pending_ += "\x1b[K";
  flush();
}

void TerminalDevice::clearScreen() {
  cursor_.moveTo(1, 1);
  pending_ += "\x1b[H\x1b[2J";
  flush();
}

void TerminalDevice::readSize() {
  winsize size{};
  if (ioctl(output_, TIOCGWINSZ, &size) != 0 && ioctl(input_, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_col == 0 || size.ws_row == 0) return;  // the terminal does not say
  cursor_.resize(size.ws_col, size.ws_row);
  mouse_.setRange(size.ws_col * kMouseUnitsPerCell, size.ws_row * kMouseUnitsPerCell);
}

void TerminalDevice::readStartPosition() {
  pending_ += "\x1b[6n";
  flush();
  decoder_.expectCursorReport(true);
  std::int64_t deadline = nowMs() + kCursorReportTimeoutMs;
  cursorReportExpiresMs_ = nowMs() + kLateCursorReportMs;
  for (;;) {
    if (std::optional<CursorReport> report = decoder_.takeCursorReport()) {
      cursor_.moveTo(report->column, report->row);
      return;
    }
    std::int64_t left = deadline - nowMs();
    if (left <= 0) return;  // no answer: the model starts at column 1, row 1
    pump(static_cast<int>(left), -1);
  }
}

// --- input -------------------------------------------------------------------------

bool TerminalDevice::pump(int waitMs, int extraDescriptor) {
  pollfd fds[3] = {{input_, POLLIN, 0},
                   {terminalResizeDescriptor(), POLLIN, 0},
                   {extraDescriptor, POLLIN, 0}};
  int ready = poll(fds, 3, waitMs);
  if (ready < 0) return false;  // EINTR: a signal came; the caller looks again
  if (fds[1].revents & POLLIN && terminalTakeResize()) readSize();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
    char buffer[4096];
    ssize_t got = ::read(input_, buffer, sizeof buffer);
    if (got > 0)
      decoder_.feed(buffer, static_cast<std::size_t>(got), nowMs());
    else if (got == 0 || (errno != EINTR && errno != EAGAIN))
      inputEnded();
  }
  takeInReports();
  return extraDescriptor >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void TerminalDevice::takeInReports() {
  std::int64_t now = nowMs();
  decoder_.expire(now);
  if (now > cursorReportExpiresMs_) decoder_.expectCursorReport(false);
  bool reported = false;
  while (std::optional<MouseReport> report = decoder_.takeMouseReport()) {
    mouse_.moveTo((report->column - 1) * kMouseUnitsPerCell, (report->row - 1) * kMouseUnitsPerCell);
    mouse_.setButtons(report->buttonMaskAfter(mouse_.buttons()));
    reported = true;
  }
  if (reported) updateMouseReporting();
}

bool TerminalDevice::keyWaiting() {
  if (!ready_) return false;
  pump(0, -1);
  return decoder_.keyWaiting();
}

int TerminalDevice::getKey() {
  flush();
  while (!keyWaiting()) waitForInput(-1, -1);
  return decoder_.takeKey();
}

void TerminalDevice::waitForInput(std::int32_t timeoutMs, int extraDescriptor) {
  flush();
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
    if (std::int64_t settle = decoder_.deadline(); settle >= 0) {
      std::int64_t untilSettled = std::max<std::int64_t>(0, settle - now) + 1;
      wait = wait < 0 ? untilSettled : std::min(wait, untilSettled);
    }
    waitMs = static_cast<int>(std::min<std::int64_t>(wait, 24 * 60 * 60 * 1000));
  }
}

void TerminalDevice::inputEnded() {
  // The terminal is gone: no key can ever come. Nothing more can be shown either.
  pending_.clear();
  TerminalDevice::exitProcess(consoleEndOfInputExitCode());
}

// --- mouse -------------------------------------------------------------------------

void TerminalDevice::mouseInterrupt(MouseRegisters& registers) {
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
  flush();
  soundShutdown();
  terminalRestore();
  std::fflush(nullptr);
  std::exit(code & 0xFF);
}

}  // namespace brivel
