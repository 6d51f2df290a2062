// The seam between the console platform and the machine it runs on.
//
// A ConsoleDevice provides every platform operation. There are three: the terminal device
// (stdin and stdout are a terminal, terminal_device.h), the stream device (pipes and
// files, stream_device.h) and the scripted device (tests, scripted_device.h). A device
// whose input ended ends the process from getKey through its exitProcess with
// consoleEndOfInputExitCode(). Graphics mode lays a ConsoleOverlay over the device: text output, the cursor
// and clearing then go to the graphics screen, and the window adds its keys and mouse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "frame/platform/console_internals.h"
#include "frame/platform/console_screen.h"

namespace brivel {

// The text screen (write, the cursor, clearing) is ConsoleScreen's (console_screen.h).
class ConsoleDevice : public ConsoleScreen {
 public:
  // Makes everything written so far visible.
  virtual void flush() = 0;
  // The output stream was flushed (an end of line, std::flush). A device that sends its
  // output before every wait anyway may keep collecting it.
  virtual void streamFlushed() { flush(); }
  // While held (see ConsoleOutputHold), a device that sends every write at once may keep
  // collecting instead, until it reads a key that may block, waits, sleeps or exits; the
  // end of the hold sends what was collected.
  virtual void setOutputHeld(bool held) { (void)held; }
  // Something outside the device may have changed the screen (graphics mode ended): a
  // device that can ask the terminal where its cursor is asks again.
  virtual void screenMayHaveChanged() {}
  // Called before every operation: the program may have written around the library since
  // the last one (printf, std::cerr, an unsynchronised std::cout, a child process). The
  // device sends that first, so that it comes before the library's next output, and brings
  // its model up to date from it as far as it can (program_streams.h).
  virtual void takeProgramOutput() {}

  // A rendition sequence the program wrote (ESC [ parameters m, rendition_filter.h): it
  // changes how the text after it looks and moves no cursor. The default gives it on as a
  // character of no cells: a device that sends such bytes as they are (the terminal, the
  // stream device) passes it through untouched with its cursor model where it was, and a
  // screen of CP437 cells shows nothing of it.
  virtual void writeRendition(std::string_view sequence) { writeCharacter(0, sequence, 0); }
  // The colours of the text written from now on, as PC colours 0 to 15
  // (<brivel/frame/platform/text_colours.h>); -1 for the output's own text or background
  // colour. A device without colours (a pipe, a dumb terminal) ignores it: this default.
  virtual void setColours(int text, int background) {
    (void)text;
    (void)background;
  }
  // Shows or hides the text cursor. A device without a cursor to hide ignores it: this
  // default. The end of the process shows it again.
  virtual void setCursorVisible(bool visible) { (void)visible; }

  virtual bool keyWaiting() = 0;
  virtual int getKey() = 0;
  // Takes keys already read in, without reading or waiting: the printable ASCII ones
  // (32..126) from the next one on, at most `most`, and no more than echoing them can
  // add to the cursor's row before its last column. A device that keeps no such keys
  // takes none.
  virtual std::size_t takePrintableKeys(char* into, std::size_t most) {
    (void)into;
    (void)most;
    return 0;
  }
  // Blocks until input is waiting, the mouse state changed, extraDescriptor (when not -1)
  // is readable, or the timeout (negative: none) has passed. Never spins.
  virtual void waitForInput(std::int32_t timeoutMs, int extraDescriptor) = 0;
  virtual bool keysAreTypedAhead() const { return true; }
  // Standard input as bytes, for stdio and std::cin: up to size bytes, at most one line
  // (up to and including its '\n'); 0 at the end of the input. -1 when the device's input
  // is keys, to be read as lines through the line editor (the terminal, the script).
  virtual std::ptrdiff_t readStandardInput(char* data, std::size_t size) {
    (void)data;
    (void)size;
    return -1;
  }

  virtual void speakerOn(int hertz) = 0;
  virtual void speakerOff() = 0;
  virtual void sleepMs(std::int32_t milliseconds) = 0;
  virtual std::int64_t nowMs() = 0;

  virtual void mouseInterrupt(MouseRegisters& registers) = 0;
  virtual void setMouseTracking(bool on) { (void)on; }

  // Ends the process; a device that ends the process (not a test's run) first calls
  // consoleNoteEnding.
  [[noreturn]] virtual void exitProcess(int code) = 0;
};

class ConsoleOverlay : public ConsoleScreen {
 public:
  // Window input. keyWaiting takes in pending window events without blocking.
  virtual bool keyWaiting() = 0;
  virtual int getKey() = 0;
  // A descriptor that becomes readable when window events arrive, or -1.
  virtual int eventDescriptor() const { return -1; }
  // Answers the mouse driver call from the window's mouse; false leaves it to the device.
  virtual bool mouseInterrupt(MouseRegisters& registers) = 0;
};

// The process is ending with code (the first end counts; see consoleEndUnderWay).
void consoleNoteEnding(int code);
// The device in use; the terminal or stream device is created on first use.
ConsoleDevice& consoleDevice();
// Replaces the device (tests install a ScriptedDevice). Returns the previous one.
std::unique_ptr<ConsoleDevice> installConsoleDevice(std::unique_ptr<ConsoleDevice> device);
// Writes text to the overlay when graphics mode is on, else to the device: UTF-8 runs as
// characters, other bytes as CP437 (<brivel/frame/platform/text_encoding.h>).
void consoleWrite(const char* data, std::size_t size);
// Places what consoleWrite still holds (the end of a run that may go on): every platform
// operation other than writing calls it first.
void consoleSettleOutput();
// Standard input for the stdio and std::cin routing: consoleSettleOutput, then the
// device's readStandardInput.
std::ptrdiff_t consoleReadStandardInput(char* data, std::size_t size);
// The unbuffered stream buffer that std::cout uses, writing through consoleWrite.
std::streambuf* consoleStreamBuffer();
// Graphics mode sets an overlay while it is on, and clears it (nullptr) when it ends.
// Clearing it tells the device that the screen may have changed.
void setConsoleOverlay(ConsoleOverlay* overlay);
ConsoleOverlay* consoleOverlay();

}  // namespace brivel
