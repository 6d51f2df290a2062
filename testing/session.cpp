#include "brivel/testing.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <iostream>
#include <streambuf>
#include <utility>

#include <brivel/devices/key_wait.h>
#include "devices/key_wait_internals.h"
#include <brivel/devices/mouse.h>
#include "frame/platform/console_device.h"
#include "frame/platform/console_internals.h"
#include <brivel/frame/program_frame.h>
#include "frame/platform/program_streams.h"
#include "frame/platform/scripted/scripted_device.h"
#include <brivel/graphics/graphics_mode.h>
#include <brivel/input/line_editor.h>
#include "input/line_editor_detail.h"
#include "testing/library_state.h"

namespace brivel::testing {
namespace {

constexpr std::int64_t DEFAULT_SPIN_LIMIT = 100000;
constexpr std::int64_t DEFAULT_TIME_LIMIT_MS = 86400000;
constexpr int DEFAULT_MOUSE_BUTTONS = 2;
// Looks for a key in a row, finding none, that make a busy wait for one.
constexpr int BUSY_WAIT_LOOKS = 100;

// Thrown through the code under test when the script holds nothing more that could
// answer what it waits for; run() reports it as Outcome::ScriptRanOut.
struct ScriptRanOutStop {
  std::string reason;
};

// Thrown through the code under test when the virtual clock passed the session's limit.
struct TimeLimitPassed {};

// One key as the program reads it: one byte, or the two of an extended key.
struct Keystroke {
  std::string bytes;
  std::int64_t atMs;  // Session::WHEN_ASKED: typed when the program waits for a key
};

std::string keyBytes(Key key) {
  struct Named {
    Key key;
    unsigned char first;
    unsigned char second;  // 0 for a one-byte key
  };
  static const Named table[] = {
      {Key::Enter, 13, 0},   {Key::Esc, 27, 0},          {Key::CtrlC, 3, 0},
      {Key::Backspace, 8, 0}, {Key::Tab, 9, 0},          {Key::Up, 0, SCAN_UP},
      {Key::Down, 0, SCAN_DOWN}, {Key::Left, 0, SCAN_LEFT}, {Key::Right, 0, SCAN_RIGHT},
      {Key::Home, 0, SCAN_HOME}, {Key::End, 0, SCAN_END}, {Key::PageUp, 0, SCAN_PGUP},
      {Key::PageDown, 0, SCAN_PGDN}, {Key::Insert, 0, SCAN_INS}, {Key::Del, 0, SCAN_DEL},
      {Key::F1, 0, SCAN_F1}, {Key::F2, 0, SCAN_F2}, {Key::F3, 0, SCAN_F3},
      {Key::F4, 0, SCAN_F4}, {Key::F5, 0, SCAN_F5}, {Key::F6, 0, SCAN_F6},
      {Key::F7, 0, SCAN_F7}, {Key::F8, 0, SCAN_F8}, {Key::F9, 0, SCAN_F9},
      {Key::F10, 0, SCAN_F10}, {Key::F11, 0, SCAN_F11}, {Key::F12, 0, SCAN_F12},
      {Key::ShiftF1, 0, SCAN_SHIFT_F1}, {Key::ShiftF2, 0, SCAN_SHIFT_F2},
      {Key::ShiftF3, 0, SCAN_SHIFT_F3}, {Key::ShiftF4, 0, SCAN_SHIFT_F4},
      {Key::ShiftF5, 0, SCAN_SHIFT_F5}, {Key::ShiftF6, 0, SCAN_SHIFT_F6},
      {Key::ShiftF7, 0, SCAN_SHIFT_F7}, {Key::ShiftF8, 0, SCAN_SHIFT_F8},
      {Key::ShiftF9, 0, SCAN_SHIFT_F9}, {Key::ShiftF10, 0, SCAN_SHIFT_F10},
      {Key::ShiftF11, 0, SCAN_SHIFT_F11}, {Key::ShiftF12, 0, SCAN_SHIFT_F12},
      {Key::CtrlF1, 0, SCAN_CTRL_F1}, {Key::CtrlF2, 0, SCAN_CTRL_F2},
      {Key::CtrlF3, 0, SCAN_CTRL_F3}, {Key::CtrlF4, 0, SCAN_CTRL_F4},
      {Key::CtrlF5, 0, SCAN_CTRL_F5}, {Key::CtrlF6, 0, SCAN_CTRL_F6},
      {Key::CtrlF7, 0, SCAN_CTRL_F7}, {Key::CtrlF8, 0, SCAN_CTRL_F8},
      {Key::CtrlF9, 0, SCAN_CTRL_F9}, {Key::CtrlF10, 0, SCAN_CTRL_F10},
      {Key::CtrlF11, 0, SCAN_CTRL_F11}, {Key::CtrlF12, 0, SCAN_CTRL_F12},
      {Key::AltF1, 0, SCAN_ALT_F1}, {Key::AltF2, 0, SCAN_ALT_F2}, {Key::AltF3, 0, SCAN_ALT_F3},
      {Key::AltF4, 0, SCAN_ALT_F4}, {Key::AltF5, 0, SCAN_ALT_F5}, {Key::AltF6, 0, SCAN_ALT_F6},
      {Key::AltF7, 0, SCAN_ALT_F7}, {Key::AltF8, 0, SCAN_ALT_F8}, {Key::AltF9, 0, SCAN_ALT_F9},
      {Key::AltF10, 0, SCAN_ALT_F10}, {Key::AltF11, 0, SCAN_ALT_F11},
      {Key::AltF12, 0, SCAN_ALT_F12}, {Key::ShiftUp, 0, SCAN_UP}, {Key::ShiftDown, 0, SCAN_DOWN},
      {Key::ShiftLeft, 0, SCAN_LEFT}, {Key::ShiftRight, 0, SCAN_RIGHT},
      {Key::CtrlUp, 0, SCAN_CTRL_UP}, {Key::CtrlDown, 0, SCAN_CTRL_DOWN},
      {Key::CtrlLeft, 0, SCAN_CTRL_LEFT}, {Key::CtrlRight, 0, SCAN_CTRL_RIGHT},
      {Key::AltUp, 0, SCAN_ALT_UP}, {Key::AltDown, 0, SCAN_ALT_DOWN},
      {Key::AltLeft, 0, SCAN_ALT_LEFT}, {Key::AltRight, 0, SCAN_ALT_RIGHT}};
  for (const Named& named : table) {
    if (named.key != key) continue;
    std::string bytes(1, static_cast<char>(named.first));
    if (named.first == 0) bytes += static_cast<char>(named.second);
    return bytes;
  }
  throw std::invalid_argument("brivel::testing: unknown Key value");
}

// What the code under test writes to descriptors 1 and 2 (printf, puts, fwrite, std::cerr,
// a std::cout of its own) while it runs, in a file in memory: the descriptors stay 1 and 2,
// as in any program, and a file never blocks the writer, however much it writes before
// the next console call reads it back.
class DescriptorCapture {
 public:
  void start() {
    std::fflush(stdout);
    std::fflush(stderr);
    file_ = memfd_create("brivel-session-output", MFD_CLOEXEC);
    if (file_ < 0) return;
    savedOutput_ = dup(STDOUT_FILENO);
    savedError_ = dup(STDERR_FILENO);
    dup2(file_, STDOUT_FILENO);
    dup2(file_, STDERR_FILENO);
    readUpTo_ = 0;
  }
  // What was written since the last call.
  std::string take() {
    if (file_ < 0) return {};
    flushProgramStreams();
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    while ((got = pread(file_, buffer, sizeof buffer, readUpTo_)) > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
      readUpTo_ += got;
    }
    return bytes;
  }
  void stop() {
    if (file_ < 0) return;
    dup2(savedOutput_, STDOUT_FILENO);
    dup2(savedError_, STDERR_FILENO);
    close(savedOutput_);
    close(savedError_);
    close(file_);
    file_ = -1;
  }
  bool active() const { return file_ >= 0; }

 private:
  int file_ = -1;
  int savedOutput_ = -1;
  int savedError_ = -1;
  off_t readUpTo_ = 0;
};

// The scripted device, fed one keystroke at a time. A keystroke with a time is due then; one
// without is typed when the program waits for a key: a read that finds none waiting, a
// block for input, a sleep after a look that found none (a poll loop), or a hundred looks
// in a row that found none (a busy poll loop). A flush of keys
// typed ahead only looks, so it never takes a key the script meant for a later prompt.
// Input the script can never give stops the run instead of failing.
class SessionDevice : public ScriptedDevice {
 public:
  SessionDevice(int columns, int rows) : ScriptedDevice(columns, rows) {}

  void script(Keystroke stroke) { pending_.push_back(std::move(stroke)); }
  std::size_t keysNotRead() const { return keysLeft() + pending_.size(); }
  void setTimeLimit(std::int64_t ms) { timeLimitMs_ = ms; }

  bool keyWaiting() override {
    feedTimedKeystroke();
    if (ScriptedDevice::keyWaiting()) return true;
    lookedAndFoundNone_ = true;
    // A flush looks once; a program that keeps looking, without a sleep between, is
    // waiting for a key the busy way (while (!keyPressed()) {}), as DOS programs do.
    if (++emptyLooks_ < BUSY_WAIT_LOOKS) return false;
    feedAskedKeystroke();
    return ScriptedDevice::keyWaiting();
  }

  int getKey() override {
    feedAskedKeystroke();
    if (keysLeft() == 0)
      throw ScriptRanOutStop{"the program asked for a key after the last scripted key"};
    lookedAndFoundNone_ = false;
    emptyLooks_ = 0;
    return ScriptedDevice::getKey();
  }

  void waitForInput(std::int32_t timeoutMs, int extraDescriptor) override {
    feedAskedKeystroke();
    try {
      ScriptedDevice::waitForInput(timeoutMs, extraDescriptor);
    } catch (const ScriptExhausted&) {
      throw ScriptRanOutStop{
          "the program waits for input (a key or a mouse change) that the script does not hold"};
    }
    checkTimeLimit();
  }

  void sleepMs(std::int32_t milliseconds) override {
    if (lookedAndFoundNone_) feedAskedKeystroke();
    ScriptedDevice::sleepMs(milliseconds);
    checkTimeLimit();
  }

  // What the program wrote to the descriptors goes on the screen before the library's
  // next output, through the console's text decoding, as on a terminal.
  void takeProgramOutput() override {
    if (takingOutput_ || !capture_.active()) return;
    std::string bytes = capture_.take();
    if (bytes.empty()) return;
    takingOutput_ = true;
    consoleWrite(bytes.data(), bytes.size());
    consoleSettleOutput();
    takingOutput_ = false;
  }
  void startCapture() { capture_.start(); }
  void stopCapture() {
    takeProgramOutput();
    capture_.stop();
  }

 private:
  bool nextIsTimed() const { return !pending_.empty() && pending_.front().atMs != Session::WHEN_ASKED; }

  // Puts the next keystroke into the device's queue, due at atMs.
  void feed(std::int64_t atMs) {
    pressKeys(pending_.front().bytes, atMs);
    pending_.pop_front();
  }
  void feedTimedKeystroke() {
    if (keysLeft() == 0 && nextIsTimed()) feed(pending_.front().atMs);
  }
  // The program waits for a key: the next keystroke is typed now unless it has a time.
  void feedAskedKeystroke() {
    if (keysLeft() != 0 || pending_.empty()) return;
    feed(nextIsTimed() ? pending_.front().atMs : nowMs());
  }

  void checkTimeLimit() {
    if (nowMs() > timeLimitMs_) throw TimeLimitPassed{};
  }

  std::deque<Keystroke> pending_;
  bool lookedAndFoundNone_ = false;
  int emptyLooks_ = 0;
  std::int64_t timeLimitMs_ = DEFAULT_TIME_LIMIT_MS;
  DescriptorCapture capture_;
  bool takingOutput_ = false;
};

// A program that stopped in graphics mode leaves its window and overlay behind.
void leaveGraphicsIfOn() {
  if (consoleOverlay() != nullptr) closeGraphics();
  graphicsActive = 0;
}

// Whether a session holds the console now: there is one console, so one session at a time.
bool& sessionActive() {
  static bool active = false;
  return active;
}

// The stream buffer through which std::cout reaches the current console device. The
// library puts it in place once per process; a session puts it back each time, since the
// one before gave std::cout back to the test framework.
std::streambuf*& libraryOutputBuffer() {
  static std::streambuf* buffer = nullptr;
  return buffer;
}

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::NotRun: return "not run";
    case Outcome::Exited: return "exited";
    case Outcome::Returned: return "returned";
    case Outcome::ScriptRanOut: return "script ran out";
  }
  return "?";
}

}  // namespace

SessionError::SessionError(const std::string& message) : std::runtime_error(message) {}

struct Session::State {
  SessionDevice* device = nullptr;  // owned by the console platform while the session lives
  std::unique_ptr<ConsoleDevice> previousDevice;
  std::streambuf* frameworkBuffer = nullptr;
  Outcome outcome = Outcome::NotRun;
  std::string reason = "not run yet";
  std::optional<int> exitCode;
  bool mouseAttached = false;
  int mouseX = 0;
  int mouseY = 0;
  int mouseButtons = 0;
  std::int64_t lastMouseAtMs = 0;
  std::int64_t spinLimit = DEFAULT_SPIN_LIMIT;

  // The message of a SessionError: what happened, when, and the screen it left.
  std::string failure(const std::string& what) const {
    return "brivel::testing: " + what + " (at virtual time " +
           std::to_string(device->nowMs()) + " ms). The screen:\n" + device->screenText();
  }
  void mouseChanged(std::int64_t atMs) {
    if (atMs < lastMouseAtMs)
      throw std::invalid_argument("brivel::testing: mouse events must be scripted in time order");
    lastMouseAtMs = atMs;
    if (!mouseAttached) {
      mouseAttached = true;
      device->attachMouse(DEFAULT_MOUSE_BUTTONS);
    }
    device->moveMouse(mouseX, mouseY, mouseButtons, atMs);
  }
};

Session::Session(int columns, int rows) : state_(std::make_unique<State>()) {
  if (columns < 1 || rows < 1)
    throw std::invalid_argument("brivel::testing: a session needs at least one column and row");
  if (sessionActive())
    throw std::logic_error("brivel::testing: a Session already holds the console; one at a time");
  sessionActive() = true;
  std::cout.flush();
  state_->frameworkBuffer = std::cout.rdbuf();
  leaveGraphicsIfOn();
  resetLibraryState();
  auto device = std::make_unique<SessionDevice>(columns, rows);
  device->setSpinLimit(DEFAULT_SPIN_LIMIT);
  state_->device = device.get();
  state_->previousDevice = installConsoleDevice(std::move(device));
  if (libraryOutputBuffer() == nullptr) libraryOutputBuffer() = std::cout.rdbuf();
  std::cout.rdbuf(libraryOutputBuffer());
}

Session::~Session() {
  std::cout.flush();
  leaveGraphicsIfOn();
  installConsoleDevice(std::move(state_->previousDevice));
  std::cout.rdbuf(state_->frameworkBuffer);
  resetLibraryState();
  sessionActive() = false;
}

Session& Session::type(const std::string& text, std::int64_t atMs) {
  for (char c : text) state_->device->script({std::string(1, c == '\n' ? '\r' : c), atMs});
  return *this;
}

Session& Session::press(Key key, std::int64_t atMs) {
  state_->device->script({keyBytes(key), atMs});
  return *this;
}

Session& Session::attachMouse(int buttons) {
  state_->mouseAttached = true;
  state_->device->attachMouse(buttons);
  return *this;
}

Session& Session::moveMouse(int x, int y, std::int64_t atMs) {
  state_->mouseX = x;
  state_->mouseY = y;
  state_->mouseChanged(atMs);
  return *this;
}

Session& Session::pressButton(MouseButton button, std::int64_t atMs) {
  state_->mouseButtons |= static_cast<int>(button);
  state_->mouseChanged(atMs);
  return *this;
}

Session& Session::releaseButton(MouseButton button, std::int64_t atMs) {
  state_->mouseButtons &= ~static_cast<int>(button);
  state_->mouseChanged(atMs);
  return *this;
}

Session& Session::setSpinLimit(std::int64_t polls) {
  state_->spinLimit = polls;
  state_->device->setSpinLimit(polls);
  return *this;
}

Session& Session::setTimeLimit(std::int64_t ms) {
  state_->device->setTimeLimit(ms);
  return *this;
}

Outcome Session::run(const std::function<void()>& program) {
  State& s = *state_;
  s.exitCode.reset();
  // The descriptors are the test's own again however the run ends.
  struct Capturing {
    SessionDevice& device;
    explicit Capturing(SessionDevice& d) : device(d) { device.startCapture(); }
    ~Capturing() { device.stopCapture(); }
  } capturing(*s.device);
  try {
    program();
    s.outcome = Outcome::Returned;
    s.reason = "the code under test returned without ending the program";
  } catch (const ProgramExit& exit) {
    s.outcome = Outcome::Exited;
    s.exitCode = exit.code;
    s.reason = "the program ended with exit code " + std::to_string(exit.code);
  } catch (const ScriptRanOutStop& stop) {
    s.outcome = Outcome::ScriptRanOut;
    s.reason = stop.reason;
  } catch (const ScriptExhausted&) {
    // The session's device turns every other end of the script into ScriptRanOutStop:
    // what is left is the poll counter's verdict.
    std::cout.flush();
    throw SessionError(s.failure("the program spins: it polled for input " +
                                 std::to_string(s.spinLimit) +
                                 " times in a row without waiting, the virtual clock standing still"));
  } catch (const TimeLimitPassed&) {
    std::cout.flush();
    throw SessionError(s.failure("the program's virtual clock passed the session's time limit: it "
                                 "keeps sleeping or waiting without end"));
  }
  std::cout.flush();
  return s.outcome;
}

int Session::runToExit(const std::function<void()>& program) {
  Outcome outcome = run(program);
  if (outcome != Outcome::Exited)
    throw SessionError(state_->failure(std::string("the program did not end (") +
                                       outcomeName(outcome) + "): " + state_->reason));
  return *state_->exitCode;
}

std::string Session::screen() const { return state_->device->screenText(); }

std::string Session::row(int row) const { return state_->device->rowText(row); }

Cursor Session::cursor() const { return {state_->device->column(), state_->device->row()}; }

bool Session::cursorVisible() const { return state_->device->cursorVisible(); }

int Session::textColour(int column, int row) const {
  return state_->device->textColour(column, row);
}

int Session::backgroundColour(int column, int row) const {
  return state_->device->backgroundColour(column, row);
}

std::vector<Tone> Session::tones() const {
  std::vector<Tone> tones;
  for (const ToneRecord& record : state_->device->tones()) {
    std::int64_t duration = record.stopMs < 0 ? -1 : record.stopMs - record.startMs;
    tones.push_back({record.hertz, record.startMs, duration});
  }
  return tones;
}

std::int64_t Session::nowMs() const { return state_->device->nowMs(); }

Outcome Session::outcome() const { return state_->outcome; }

std::string Session::stopReason() const { return state_->reason; }

std::optional<int> Session::exitCode() const { return state_->exitCode; }

std::size_t Session::keysLeft() const { return state_->device->keysNotRead(); }

}  // namespace brivel::testing
