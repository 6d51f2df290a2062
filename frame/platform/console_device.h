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

#include "frame/platform/console_internals.h"

namespace brivel {

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // Output of CP437 bytes at the cursor; the cursor model follows every byte.
  virtual void write(const char* data, std::size_t size) = 0;
  // Makes everything written so far visible.
  virtual void flush() = 0;
  // The output stream was flushed (an end of line, std::flush). A device that sends its
  // output before every wait anyway may keep collecting it.
  virtual void streamFlushed() { flush(); }
  virtual void moveCursor(int column, int row) = 0;
  virtual int column() const = 0;
  virtual int row() const = 0;
  virtual std::int64_t lineCount() const = 0;
  virtual void clearLineEnd() = 0;
  virtual void clearScreen() = 0;
  // Something outside the device may have changed the screen (graphics mode ended): a
  // device that can ask the terminal where its cursor is asks again.
  virtual void screenMayHaveChanged() {}

  virtual bool keyWaiting() = 0;
  virtual int getKey() = 0;
  // Blocks until input is waiting, the mouse state changed, extraDescriptor (when not -1)
  // is readable, or the timeout (negative: none) has passed. Never spins.
  virtual void waitForInput(std::int32_t timeoutMs, int extraDescriptor) = 0;
  virtual bool keysAreTypedAhead() const { return true; }

  virtual void speakerOn(int hertz) = 0;
  virtual void speakerOff() = 0;
  virtual void sleepMs(std::int32_t milliseconds) = 0;
  virtual std::int64_t nowMs() = 0;

  virtual void mouseInterrupt(MouseRegisters& registers) = 0;
  virtual void setMouseTracking(bool on) { (void)on; }

  [[noreturn]] virtual void exitProcess(int code) = 0;
};

class ConsoleOverlay {
 public:
  virtual ~ConsoleOverlay() = default;

  virtual void write(const char* data, std::size_t size) = 0;
  virtual void moveCursor(int column, int row) = 0;
  virtual int column() const = 0;
  virtual int row() const = 0;
  virtual std::int64_t lineCount() const = 0;
  virtual void clearLineEnd() = 0;
  virtual void clearScreen() = 0;

  // Window input. keyWaiting takes in pending window events without blocking.
  virtual bool keyWaiting() = 0;
  virtual int getKey() = 0;
  // A descriptor that becomes readable when window events arrive, or -1.
  virtual int eventDescriptor() const { return -1; }
  // Answers the mouse driver call from the window's mouse; false leaves it to the device.
  virtual bool mouseInterrupt(MouseRegisters& registers) = 0;
};

// The device in use; the terminal or stream device is created on first use.
ConsoleDevice& consoleDevice();
// Replaces the device (tests install a ScriptedDevice). Returns the previous one.
std::unique_ptr<ConsoleDevice> installConsoleDevice(std::unique_ptr<ConsoleDevice> device);
// Writes text to the overlay when graphics mode is on, else to the device.
void consoleWrite(const char* data, std::size_t size);
// The unbuffered stream buffer that std::cout uses, writing through consoleWrite.
std::streambuf* consoleStreamBuffer();
// Graphics mode sets an overlay while it is on, and clears it (nullptr) when it ends.
// Clearing it tells the device that the screen may have changed.
void setConsoleOverlay(ConsoleOverlay* overlay);
ConsoleOverlay* consoleOverlay();

}  // namespace brivel
