// The scripted console device: an in-memory PC console for tests.
//
// A grid of CP437 cells with the cursor model of the real console, keys queued (each may
// be scheduled at a virtual time), a scripted mouse that feeds the mouse driver model of
// the real devices (in text units, 8 to a cell), a virtual millisecond clock that
// sleepMs and waits advance, and a log of tones. Each cell keeps the text and background
// colour it was written in (PC colours, light grey on black at first), as the colour
// calls and the program's own rendition sequences set them. Programs run on it instantly and
// deterministically. exitProcess throws ProgramExit instead of ending the process, and a
// wait for input that no scheduled key or mouse change can ever end throws
// ScriptExhausted, so a test never hangs.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "frame/platform/console_device.h"
#include "frame/platform/mouse_driver_model.h"
#include <brivel/frame/platform/key_codes.h>

namespace brivel {

struct ProgramExit {
  int code;  // the exit code passed to exitProcess (not yet cut to 8 bits)
  int status() const { return code & 0xFF; }
};

struct ScriptExhausted {
  std::string reason;
};

struct ToneRecord {
  int hertz;
  std::int64_t startMs;
  std::int64_t stopMs;  // -1 while the tone is still on
};

struct MouseSample {
  std::int64_t atMs;
  int x;
  int y;
  int buttons;
};

class ScriptedDevice : public CursorFollowingScreen<ConsoleDevice> {
 public:
  explicit ScriptedDevice(int columns = 80, int rows = 25);

  // --- script -------------------------------------------------------------------------
  // Queues key bytes, available from virtual time atMs on (default, -1: from now).
  void pressKeys(const std::string& bytes, std::int64_t atMs = -1);
  void pressKey(unsigned char byte, std::int64_t atMs = -1);
  // Queues the two bytes of an extended key: 0, then the scan code.
  void pressExtended(unsigned char scanCode, std::int64_t atMs = -1);
  // A mouse driver answers the reset; without this call there is no mouse.
  void attachMouse(int buttons = 3);
  // From atMs on the mouse stands at (x, y) with these buttons held. The driver sees the
  // position clamped to the screen and in steps of a cell (8 units), as on the terminal.
  void moveMouse(int x, int y, int buttons, std::int64_t atMs = -1);
  // How many polls without the clock moving count as a busy loop (ScriptExhausted).
  void setSpinLimit(std::int64_t polls) { spinLimit_ = polls; }

  // --- inspection ---------------------------------------------------------------------
  unsigned char cell(int column, int row) const;
  // The PC colours (0 to 15) a cell shows its character and its background in, reverse
  // video applied; light grey (7) and black (0) for a cell off the screen.
  int textColour(int column, int row) const;
  int backgroundColour(int column, int row) const;
  bool cursorVisible() const { return cursorVisible_; }
  // One row as UTF-8 text, trailing blanks removed.
  std::string rowText(int row) const;
  // The whole screen: rowText of every row joined with '\n', trailing empty rows removed.
  std::string screenText() const;
  // Every byte written, in order, as CP437 (the transcript of the session).
  const std::string& transcript() const { return transcript_; }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  // Driver function numbers called through mouseInterrupt, in order.
  const std::vector<int>& mouseCalls() const { return mouseCalls_; }
  std::size_t keysLeft() const { return keys_.size(); }
  bool mouseTracking() const { return trackingOn_; }
  int mouseShowCount() const { return driver_.showCounter(); }
  // Where the program last asked the driver to move the mouse (function 4), as asked.
  int lastMouseMoveX() const { return movedX_; }
  int lastMouseMoveY() const { return movedY_; }
  int mouseSensitivity(int which) const { return driver_.sensitivity(which); }

  // --- ConsoleDevice ------------------------------------------------------------------
  void write(const char* data, std::size_t size) override;
  void flush() override {}
  void clearLineEnd() override;
  void clearScreen() override;
  void writeRendition(std::string_view sequence) override;
  void setColours(int text, int background) override;
  void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
  bool keyWaiting() override;
  int getKey() override;
  void waitForInput(std::int32_t timeoutMs, int extraDescriptor) override;
  void speakerOn(int hertz) override;
  void speakerOff() override;
  void sleepMs(std::int32_t milliseconds) override;
  std::int64_t nowMs() override { return now_; }
  void mouseInterrupt(MouseRegisters& registers) override;
  void setMouseTracking(bool on) override { trackingOn_ = on; }
  [[noreturn]] void exitProcess(int code) override;

 private:
  struct ScheduledKey {
    std::int64_t atMs;
    unsigned char byte;
  };
  void countPoll();
  void advanceTo(std::int64_t ms);
  std::int64_t nextEventAfterNow() const;
  const MouseSample& mouseNow() const;
  void feedDriver();
  void placeDriverAtPointer();
  void scroll();
  std::size_t indexOf(int column, int row) const {
    return static_cast<std::size_t>((row - 1) * cursor_.columns() + (column - 1));
  }
  unsigned char shownAttribute() const;
  void applyRendition(const std::vector<int>& parameters);
  static constexpr unsigned char kDefaultAttribute = 0x07;  // light grey on black

  std::vector<unsigned char> cells_;
  std::vector<unsigned char> attributes_;  // background in the high nibble, text in the low
  int textColour_ = 7;
  int background_ = 0;
  bool bold_ = false;     // bright text, as on terminals that show bold so
  bool reverse_ = false;  // text and background swapped
  bool cursorVisible_ = true;
  std::deque<ScheduledKey> keys_;
  std::vector<MouseSample> mouse_;
  std::vector<ToneRecord> tones_;
  std::vector<int> mouseCalls_;
  std::string transcript_;
  std::int64_t now_ = 0;
  std::int64_t pollsWithoutProgress_ = 0;
  std::int64_t spinLimit_ = 1000000;
  bool mouseAttached_ = false;
  MouseDriverModel driver_;
  std::int64_t fedThroughMs_ = -1;  // the driver has been given the samples up to this time
  int movedX_ = 0;
  int movedY_ = 0;
  bool trackingOn_ = false;
};

}  // namespace brivel
