#include "frame/platform/console_internals.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "frame/platform/console_device.h"
#include <brivel/text/cp437.h>
#include <brivel/text/long_double_output.h>
#include "frame/platform/output_text_decoder.h"
#include "frame/platform/system_devices.h"
#include <brivel/frame/platform/text_encoding.h>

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

// Where text goes: the graphics screen while graphics mode is on, else the device.
ConsoleScreen& textScreen() {
  if (ConsoleOverlay* overlay = overlaySlot()) return *overlay;
  return consoleDevice();
}

// What consoleWrite decodes goes to the overlay when graphics mode is on, else to the
// device. The terminal sends a character's bytes with the next write or flush rather than
// one write each, so a write that ends in characters sends them when the sink goes.
class ConsoleTextSink : public OutputTextSink {
 public:
  ConsoleTextSink() = default;
  ConsoleTextSink(const ConsoleTextSink&) = delete;
  ConsoleTextSink& operator=(const ConsoleTextSink&) = delete;
  ~ConsoleTextSink() override {
    if (charactersUnsent_) consoleDevice().write("", 0);
  }
  void cp437(const char* bytes, std::size_t size) override;
  void character(char32_t codePoint, std::string_view utf8, int cells) override;

 private:
  bool charactersUnsent_ = false;
};

// Counts the cells of decoded text, as the cursor model would move.
class CellCountingSink : public OutputTextSink {
 public:
  void cp437(const char*, std::size_t size) override { cells += static_cast<int>(size); }
  void character(char32_t, std::string_view, int characterCells) override {
    cells += std::max(characterCells, 0);
  }
  int cells = 0;
};

// Never destroyed: output may still come while static objects are destroyed.
OutputTextDecoder& outputDecoder() {
  static auto* decoder = new OutputTextDecoder;
  return *decoder;
}

TextEncoding& encodingInUse() {
  static TextEncoding encoding = TextEncoding::Utf8;
  return encoding;
}

// A run still held when the program returns from main is shown before the devices' own
// handlers at exit send the output (they were registered before this one).
void settleOutputAtExit() { consoleSettleOutput(); }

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
    consoleSettleOutput();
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

void ConsoleTextSink::cp437(const char* bytes, std::size_t size) {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->write(bytes, size);
  consoleDevice().write(bytes, size);
  charactersUnsent_ = false;
}

void ConsoleTextSink::character(char32_t codePoint, std::string_view utf8, int cells) {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->writeCharacter(codePoint, utf8, cells);
  consoleDevice().writeCharacter(codePoint, utf8, cells);
  charactersUnsent_ = true;
}

void consoleWrite(const char* data, std::size_t size) {
  ConsoleTextSink sink;
  if (encodingInUse() == TextEncoding::Cp437) return sink.cp437(data, size);
  outputDecoder().feed(data, size, sink);
}

void consoleSettleOutput() {
  if (!outputDecoder().holding()) return;
  ConsoleTextSink sink;
  outputDecoder().settle(sink);
}

std::int16_t consoleTextCells(const char* text) {
  std::size_t size = std::strlen(text);
  if (encodingInUse() == TextEncoding::Cp437) return static_cast<std::int16_t>(size);
  OutputTextDecoder decoder;
  CellCountingSink counter;
  decoder.feed(text, size, counter);
  decoder.settle(counter);
  return static_cast<std::int16_t>(counter.cells);
}

std::ptrdiff_t consoleReadStandardInput(char* data, std::size_t size) {
  consoleSettleOutput();
  return consoleDevice().readStandardInput(data, size);
}

std::string cp437CellsFor(char32_t codePoint, int cells) {
  if (cells <= 0) return std::string();
  int byte = unicodeToCp437(codePoint);
  std::string shown(1, byte < 0 ? '?' : static_cast<char>(byte));
  if (cells == 2) shown += ' ';
  return shown;
}

void ConsoleScreen::writeCharacter(char32_t codePoint, std::string_view, int cells) {
  std::string shown = cp437CellsFor(codePoint, cells);
  write(shown.data(), shown.size());
}

void setTextEncoding(TextEncoding encoding) {
  consoleSettleOutput();
  encodingInUse() = encoding;
}

TextEncoding textEncoding() { return encodingInUse(); }

ConsoleDevice& consoleDevice() {
  auto& device = deviceSlot();
  // Both ways a device comes into the slot route std::cout to it, and the routing is
  // never undone: once there is a device, every call of the platform takes it as it is.
  if (device) return *device;
  device = createSystemConsoleDevice();
  routeStandardOutput();
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(settleOutputAtExit);
  }
  return *device;
}

std::unique_ptr<ConsoleDevice> installConsoleDevice(std::unique_ptr<ConsoleDevice> device) {
  // What is held belongs to the device it was written to.
  if (deviceSlot()) consoleSettleOutput();
  std::unique_ptr<ConsoleDevice> previous = std::move(deviceSlot());
  deviceSlot() = std::move(device);
  trackingRequests() = 0;
  routeStandardOutput();
  return previous;
}

void setConsoleOverlay(ConsoleOverlay* overlay) {
  consoleSettleOutput();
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
  consoleSettleOutput();
  textScreen().moveCursor(column, row);
}

std::int16_t consoleColumn() {
  consoleSettleOutput();
  return static_cast<std::int16_t>(textScreen().column());
}

std::int16_t consoleRow() {
  consoleSettleOutput();
  return static_cast<std::int16_t>(textScreen().row());
}

std::int64_t consoleLineCount() {
  consoleSettleOutput();
  return textScreen().lineCount();
}

void consoleClearLineEnd() {
  consoleSettleOutput();
  textScreen().clearLineEnd();
}

void consoleClearScreen() {
  consoleSettleOutput();
  textScreen().clearScreen();
}

std::int16_t consoleKeyWaiting() {
  consoleSettleOutput();
  if (ConsoleOverlay* overlay = overlaySlot(); overlay && overlay->keyWaiting()) return 1;
  return consoleDevice().keyWaiting() ? 1 : 0;
}

std::int16_t consoleGetKey() {
  consoleSettleOutput();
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
  consoleSettleOutput();
  ConsoleDevice& device = consoleDevice();
  device.flush();
  ConsoleOverlay* overlay = overlaySlot();
  if (overlay && overlay->keyWaiting()) return;
  device.waitForInput(timeoutMs, overlay ? overlay->eventDescriptor() : -1);
}

bool consoleKeysAreTypedAhead() { return consoleDevice().keysAreTypedAhead(); }

void speakerOn(std::int16_t hertz) {
  consoleSettleOutput();
  consoleDevice().speakerOn(hertz);
}
void speakerOff() { consoleDevice().speakerOff(); }

void sleepMs(std::int32_t milliseconds) {
  consoleSettleOutput();
  ConsoleDevice& device = consoleDevice();
  device.flush();
  device.sleepMs(milliseconds);
}

std::int64_t consoleNowMs() { return consoleDevice().nowMs(); }

void exitProcess(std::int16_t code) {
  consoleSettleOutput();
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
