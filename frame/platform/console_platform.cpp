#include "frame/platform/console_internals.h"

#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "frame/platform/console_device.h"
#include <brivel/text/long_double_output.h>
#include "frame/platform/system_devices.h"

namespace brivel {
namespace {

// Never destroyed: std::cout is flushed after static objects are gone, and its buffer
// reaches the device; a destroyed slot would create a new device (and raw mode) then.
std::unique_ptr<ConsoleDevice>& deviceSlot() {
  static auto* device = new std::unique_ptr<ConsoleDevice>();
  return *device;
}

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
    if (deviceSlot()) deviceSlot()->streamFlushed();
    return 0;
  }

 private:
  static void writeToConsole(const char* data, std::size_t size) { consoleWrite(data, size); }
};

void routeStandardOutput() {
  static bool routed = false;
  if (routed) return;
  routed = true;
  std::cout.flush();
  std::cout.rdbuf(consoleStreamBuffer());
  imbueLongDoubleFormat(std::cout);
}

}  // namespace

std::streambuf* consoleStreamBuffer() {
  // Never destroyed: std::cout is flushed once more after static objects are gone, and a
  // destroyed buffer there is a call through a dead object.
  static DeviceStreamBuf* buffer = new DeviceStreamBuf;
  return buffer;
}

void consoleWrite(const char* data, std::size_t size) {
  if (ConsoleOverlay* overlay = overlaySlot())
    overlay->write(data, size);
  else
    consoleDevice().write(data, size);
}

ConsoleDevice& consoleDevice() {
  auto& device = deviceSlot();
  // Both ways a device comes into the slot route std::cout to it, and the routing is
  // never undone: once there is a device, every call of the platform takes it as it is.
  if (device) return *device;
  device = createSystemConsoleDevice();
  routeStandardOutput();
  return *device;
}

std::unique_ptr<ConsoleDevice> installConsoleDevice(std::unique_ptr<ConsoleDevice> device) {
  std::unique_ptr<ConsoleDevice> previous = std::move(deviceSlot());
  deviceSlot() = std::move(device);
  trackingRequests() = 0;
  routeStandardOutput();
  return previous;
}

void setConsoleOverlay(ConsoleOverlay* overlay) {
  bool ended = overlaySlot() != nullptr && overlay == nullptr;
  overlaySlot() = overlay;
  // The terminal may have been written to meanwhile (a window closed on it, a message).
  if (ended && deviceSlot()) deviceSlot()->screenMayHaveChanged();
}
ConsoleOverlay* consoleOverlay() { return overlaySlot(); }

std::ostream& consoleOut() {
  consoleDevice();
  return std::cout;
}

void consoleMoveCursor(std::int16_t column, std::int16_t row) {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->moveCursor(column, row);
  consoleDevice().moveCursor(column, row);
}

std::int16_t consoleColumn() {
  if (ConsoleOverlay* overlay = overlaySlot()) return static_cast<std::int16_t>(overlay->column());
  return static_cast<std::int16_t>(consoleDevice().column());
}

std::int16_t consoleRow() {
  if (ConsoleOverlay* overlay = overlaySlot()) return static_cast<std::int16_t>(overlay->row());
  return static_cast<std::int16_t>(consoleDevice().row());
}

std::int64_t consoleLineCount() {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->lineCount();
  return consoleDevice().lineCount();
}

void consoleClearLineEnd() {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->clearLineEnd();
  consoleDevice().clearLineEnd();
}

void consoleClearScreen() {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->clearScreen();
  consoleDevice().clearScreen();
}

std::int16_t consoleKeyWaiting() {
  if (ConsoleOverlay* overlay = overlaySlot(); overlay && overlay->keyWaiting()) return 1;
  return consoleDevice().keyWaiting() ? 1 : 0;
}

std::int16_t consoleGetKey() {
  ConsoleDevice& device = consoleDevice();
  ConsoleOverlay* overlay = overlaySlot();
  // Each device sends its pending output before it blocks for a key.
  if (!overlay) return static_cast<std::int16_t>(device.getKey());
  // Window and terminal both type: wait for whichever has a key first.
  for (;;) {
    if (overlay->keyWaiting()) return static_cast<std::int16_t>(overlay->getKey());
    if (device.keyWaiting()) return static_cast<std::int16_t>(device.getKey());
    device.waitForInput(-1, overlay->eventDescriptor());
  }
}

void consoleWaitForInput(std::int32_t timeoutMs) {
  ConsoleDevice& device = consoleDevice();
  device.flush();
  ConsoleOverlay* overlay = overlaySlot();
  if (overlay && overlay->keyWaiting()) return;
  device.waitForInput(timeoutMs, overlay ? overlay->eventDescriptor() : -1);
}

bool consoleKeysAreTypedAhead() { return consoleDevice().keysAreTypedAhead(); }

void speakerOn(std::int16_t hertz) { consoleDevice().speakerOn(hertz); }
void speakerOff() { consoleDevice().speakerOff(); }

void sleepMs(std::int32_t milliseconds) {
  ConsoleDevice& device = consoleDevice();
  device.flush();
  device.sleepMs(milliseconds);
}

std::int64_t consoleNowMs() { return consoleDevice().nowMs(); }

void exitProcess(std::int16_t code) {
  std::cout.flush();
  consoleDevice().exitProcess(code);
  std::_Exit(code & 0xFF);  // devices never return from exitProcess; this only satisfies noreturn
}

void consoleSetEndOfInputExitCode(int code) { endOfInputExitCode() = code; }
int consoleEndOfInputExitCode() { return endOfInputExitCode(); }

void consoleMouseInterrupt(MouseRegisters& registers) {
  if (ConsoleOverlay* overlay = overlaySlot(); overlay && overlay->mouseInterrupt(registers)) return;
  consoleDevice().mouseInterrupt(registers);
}

void consoleBeginMouseTracking() {
  if (++trackingRequests() == 1) consoleDevice().setMouseTracking(true);
}

void consoleEndMouseTracking() {
  if (trackingRequests() > 0 && --trackingRequests() == 0) consoleDevice().setMouseTracking(false);
}

}  // namespace brivel
