#include "frame/console_platform.h"

#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "frame/console_device.h"
#include "frame/long_double_output.h"
#include "frame/system_devices.h"

namespace brivel {
namespace {

// The device in use, owned through this pointer. Never destroyed: std::cout is flushed
// after static objects are gone, and its buffer reaches the device; a destroyed slot would
// create a new device (and raw mode) then. A plain pointer, set before any static
// constructor runs, so that every platform call finds it without a guard.
ConsoleDevice* currentDevice = nullptr;

int& endOfInputExitCode() {
  static int code = 0;
  return code;
}

ConsoleOverlay*& overlaySlot() {
  static ConsoleOverlay* overlay = nullptr;
  return overlay;
}

int& trackingRequests() {
  static int requests = 0;
  return requests;
}

int& outputHolds() {
  static int holds = 0;
  return holds;
}

// std::cout's buffer while the library runs: unbuffered here, so that every insertion
// reaches the device (and its cursor model) before the next statement runs. The device
// decides when bytes reach the file descriptor.
class DeviceStreamBuf : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    char c = traits_type::to_char_type(ch);
    writeToConsole(&c, 1);
    return ch;
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    writeToConsole(data, static_cast<std::size_t>(size));
    return size;
  }
  int sync() override {
    // Only a device that exists has anything to flush; std::cout is flushed once more
    // at exit, and that must not create a device.
    if (currentDevice) currentDevice->streamFlushed();
    return 0;
  }

 private:
  static void writeToConsole(const char* data, std::size_t size);
};

void routeStandardOutput() {
  static bool routed = false;
  if (routed) return;
  routed = true;
  std::cout.flush();
  std::cout.rdbuf(consoleStreamBuffer());
  imbueLongDoubleFormat(std::cout);
}

// Creates the system's device on first use. Both ways a device comes into the slot route
// std::cout to it, and the routing is never undone: once there is a device, every call of
// the platform takes it as it is.
ConsoleDevice& createDevice() {
  currentDevice = createSystemConsoleDevice().release();
  routeStandardOutput();
  return *currentDevice;
}

// The device in use, for the platform calls here: a test of a pointer, inlined into each
// of them, where the public consoleDevice stays a call of its own.
inline ConsoleDevice& device() { return currentDevice ? *currentDevice : createDevice(); }

// Text to the overlay when graphics mode is on, else to the device.
inline void writeToScreen(const char* data, std::size_t size) {
  if (ConsoleOverlay* overlay = overlaySlot())
    overlay->write(data, size);
  else
    device().write(data, size);
}

void DeviceStreamBuf::writeToConsole(const char* data, std::size_t size) { writeToScreen(data, size); }

}  // namespace

std::streambuf* consoleStreamBuffer() {
  // Never destroyed: std::cout is flushed once more after static objects are gone, and a
  // destroyed buffer there is a call through a dead object.
  static DeviceStreamBuf* buffer = new DeviceStreamBuf;
  return buffer;
}

void consoleWrite(const char* data, std::size_t size) { writeToScreen(data, size); }

ConsoleDevice& consoleDevice() { return device(); }

std::unique_ptr<ConsoleDevice> installConsoleDevice(std::unique_ptr<ConsoleDevice> device) {
  std::unique_ptr<ConsoleDevice> previous(currentDevice);
  currentDevice = device.release();
  trackingRequests() = 0;
  outputHolds() = 0;
  routeStandardOutput();
  return previous;
}

void setConsoleOverlay(ConsoleOverlay* overlay) {
  bool ended = overlaySlot() != nullptr && overlay == nullptr;
  overlaySlot() = overlay;
  // The terminal may have been written to meanwhile (a window closed on it, a message).
  if (ended && currentDevice) currentDevice->screenMayHaveChanged();
}
ConsoleOverlay* consoleOverlay() { return overlaySlot(); }

std::ostream& consoleOut() {
  device();
  return std::cout;
}

ConsoleOutputHold::ConsoleOutputHold() {
  if (++outputHolds() == 1) device().setOutputHeld(true);
}

ConsoleOutputHold::~ConsoleOutputHold() {
  // A device installed meanwhile starts with no hold: the count began again from 0.
  if (outputHolds() > 0 && --outputHolds() == 0) device().setOutputHeld(false);
}

void consoleMoveCursor(std::int16_t column, std::int16_t row) {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->moveCursor(column, row);
  device().moveCursor(column, row);
}

std::int16_t consoleColumn() {
  if (ConsoleOverlay* overlay = overlaySlot()) return static_cast<std::int16_t>(overlay->column());
  return static_cast<std::int16_t>(device().column());
}

std::int16_t consoleRow() {
  if (ConsoleOverlay* overlay = overlaySlot()) return static_cast<std::int16_t>(overlay->row());
  return static_cast<std::int16_t>(device().row());
}

std::int64_t consoleLineCount() {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->lineCount();
  return device().lineCount();
}

void consoleClearLineEnd() {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->clearLineEnd();
  device().clearLineEnd();
}

void consoleClearScreen() {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->clearScreen();
  device().clearScreen();
}

std::int16_t consoleKeyWaiting() {
  if (ConsoleOverlay* overlay = overlaySlot(); overlay && overlay->keyWaiting()) return 1;
  return device().keyWaiting() ? 1 : 0;
}

std::int16_t consoleGetKey() {
  ConsoleDevice& current = device();
  ConsoleOverlay* overlay = overlaySlot();
  // Each device sends its pending output before it blocks for a key.
  if (!overlay) return static_cast<std::int16_t>(current.getKey());
  // Window and terminal both type: wait for whichever has a key first.
  for (;;) {
    if (overlay->keyWaiting()) return static_cast<std::int16_t>(overlay->getKey());
    if (current.keyWaiting()) return static_cast<std::int16_t>(current.getKey());
    current.waitForInput(-1, overlay->eventDescriptor());
  }
}

std::size_t consoleTakePrintableKeys(char* into, std::size_t most) {
  // In graphics mode the window types too: its keys come one at a time.
  if (overlaySlot()) return 0;
  return device().takePrintableKeys(into, most);
}

void consoleWaitForInput(std::int32_t timeoutMs) {
  ConsoleDevice& current = device();
  current.flush();
  ConsoleOverlay* overlay = overlaySlot();
  if (overlay && overlay->keyWaiting()) return;
  current.waitForInput(timeoutMs, overlay ? overlay->eventDescriptor() : -1);
}

bool consoleKeysAreTypedAhead() { return device().keysAreTypedAhead(); }

void speakerOn(std::int16_t hertz) { device().speakerOn(hertz); }
void speakerOff() { device().speakerOff(); }

void sleepMs(std::int32_t milliseconds) {
  ConsoleDevice& current = device();
  current.flush();
  current.sleepMs(milliseconds);
}

std::int64_t consoleNowMs() { return device().nowMs(); }

void exitProcess(std::int16_t code) {
  std::cout.flush();
  device().exitProcess(code);
  std::_Exit(code & 0xFF);  // devices never return from exitProcess; this only satisfies noreturn
}

void consoleSetEndOfInputExitCode(int code) { endOfInputExitCode() = code; }
int consoleEndOfInputExitCode() { return endOfInputExitCode(); }

void consoleMouseInterrupt(MouseRegisters& registers) {
  if (ConsoleOverlay* overlay = overlaySlot(); overlay && overlay->mouseInterrupt(registers)) return;
  device().mouseInterrupt(registers);
}

void consoleBeginMouseTracking() {
  if (++trackingRequests() == 1) device().setMouseTracking(true);
}

void consoleEndMouseTracking() {
  if (trackingRequests() > 0 && --trackingRequests() == 0) device().setMouseTracking(false);
}

}  // namespace brivel
