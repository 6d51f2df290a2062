// The console while graphics mode is on: text goes to the graphics screen at the text
// cursor in 8x16 cells (80 columns, 30 rows on the 640x480 screen), and the window's keys
// and mouse join the terminal's.
//
// Text is drawn in light grey (7) on the background colour, as the PC's BIOS draws text
// on a graphics screen; the cursor follows the same rules as on the text console (wrap
// after column 80, scroll at the bottom row). No text cursor is shown in graphics mode.
//
// Window keys arrive as the PC's key bytes (ASCII, Enter 13, Backspace 8, Esc 27, Ctrl
// with a letter as its control code, extended keys as 0 then the scan code); typed text
// is turned into CP437 and dropped where code page 437 lacks the character. The window's
// mouse is a mouse driver in pixels: x 0..639, y 0..479, three buttons.
//
// The close button of the window ends the program as quitProgram(0) does: the clean-up of
// the program's end runs, graphics mode is closed, the terminal is restored and the exit
// status is 0, the status of the library's own quit keys. It is noticed whenever the
// program looks for keys, waits for input or reads the mouse.
#pragma once

#include <cstdint>
#include <deque>

#include "frame/platform/console_device.h"
#include "frame/platform/graphics_window.h"
#include "frame/platform/mouse_driver_model.h"
#include "frame/platform/wait_set.h"

namespace brivel {

class GraphicsScreen;

class GraphicsConsole : public CursorFollowingScreen<ConsoleOverlay> {
 public:
  explicit GraphicsConsole(GraphicsScreen& screen);
  ~GraphicsConsole() override { detachWindow(); }
  GraphicsConsole(const GraphicsConsole&) = delete;
  GraphicsConsole& operator=(const GraphicsConsole&) = delete;

  // Back to the state of a fresh graphics mode: cursor home, no keys, mouse reset.
  void reset();

  void write(const char* data, std::size_t size) override;
  void clearLineEnd() override;
  void clearScreen() override;

  // A change of the mouse buttons taken in from the window waits for the program to read
  // the buttons (driver function 3 or 0) before the next change is taken in: a press and
  // its release that arrived together are seen one after the other, so a program that
  // polls the buttons still sees a quick click. Keys are never held back. The descriptor
  // the platform waits on is readable while taken-in events are ready to be used.
  bool keyWaiting() override;
  // The next key byte; waits on the window when none is queued. Without a window there is
  // nothing to wait for and it returns 0 (the platform asks only after keyWaiting).
  int getKey() override;
  int eventDescriptor() const override { return waitSet_.descriptor(); }
  bool mouseInterrupt(MouseRegisters& registers) override;

  // Called when the window opens or closes: the descriptor to wait on joins the window's
  // own event descriptor with the signal that queued events are waiting.
  void attachWindow(int windowDescriptor);
  void detachWindow();

  // Queues one event as if the window had just sent it; it is taken in at the next look
  // for keys or the mouse (tests use it to play a window without a display).
  void queueEvent(const WindowEvent& event) { queued_.push_back(event); }
  const MouseDriverModel& mouse() const { return mouse_; }

  static constexpr int TEXT_COLOUR = 7;
  static constexpr int COLUMNS = 80;
  static constexpr int ROWS = 30;

 private:
  void takeWindowEvents();
  void takeEvent(const WindowEvent& event);
  void signalQueued(bool queued);
  static void hold(std::deque<WindowEvent>& held, const WindowEvent& event);
  void queueText(const char* utf8);
  void endOnClose();

  GraphicsScreen& screen_;
  std::deque<unsigned char> keys_;
  std::deque<WindowEvent> queued_;
  WaitSet waitSet_;  // the window's descriptor, and a signal raised while queued_ holds events
  MouseDriverModel mouse_;
  bool closeRequested_ = false;
  bool closing_ = false;
  bool windowMouseSeen_ = false;
  bool buttonsUnread_ = false;
};

}  // namespace brivel
