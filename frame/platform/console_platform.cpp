#include "frame/platform/console_internals.h"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "frame/platform/console_device.h"
#include <brivel/text/cp437.h>
#include <brivel/text/long_double_output.h>
#include "frame/platform/output_text_decoder.h"
#include "frame/platform/program_streams.h"
#include "frame/platform/rendition_filter.h"
#include "frame/platform/system_devices.h"
#include "frame/platform/terminal/terminal_restore.h"
#include <brivel/frame/platform/text_encoding.h>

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

// What consoleWrite decodes goes to the overlay when graphics mode is on, else to the
// device. The terminal sends a character's bytes with the next write or flush rather than
// one write each, so a write that ends in characters sends them when the sink goes.
class ConsoleTextSink final : public OutputTextSink {
 public:
  ConsoleTextSink() = default;
  ConsoleTextSink(const ConsoleTextSink&) = delete;
  ConsoleTextSink& operator=(const ConsoleTextSink&) = delete;
  ~ConsoleTextSink() override;
  void cp437(const char* bytes, std::size_t size) override;
  void character(char32_t codePoint, std::string_view utf8, int cells) override;
  // A rendition sequence the program wrote: to the device, which sends it with the next
  // write; the graphics screen has no use for it.
  void rendition(std::string_view sequence);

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
// The pointer is constant-initialized (no guard to test at each write); the decoder is
// made on the first write, out of line.
OutputTextDecoder* theOutputDecoder = nullptr;

__attribute__((noinline)) OutputTextDecoder& makeOutputDecoder() {
  theOutputDecoder = new OutputTextDecoder;
  return *theOutputDecoder;
}

inline OutputTextDecoder& outputDecoder() {
  return __builtin_expect(theOutputDecoder != nullptr, 1) ? *theOutputDecoder : makeOutputDecoder();
}

// The program's rendition sequences are taken out before the text is decoded. Trivially
// made and destroyed: constant-initialized, and still there while static objects go.
RenditionFilter theRenditionFilter;

inline RenditionFilter& renditionFilter() { return theRenditionFilter; }

TextEncoding& encodingInUse() {
  static TextEncoding encoding = TextEncoding::Utf8;
  return encoding;
}

// A run still held when the program returns from main is shown before the devices' own
// handlers at exit send the output (they were registered before this one).
void settleOutputAtExit() { consoleSettleOutput(); }

// Whether consoleWrite holds the end of a run that may go on: inlined into the platform
// calls, which settle it first, so that the common case (nothing held) is one test.
inline bool outputHeldByDecoder() { return renditionFilter().holding() || outputDecoder().holding(); }

// Text between the program's rendition sequences goes to the decoder (or on as CP437),
// the sequences to the device, each after the text before it was placed.
inline void writeText(const char* bytes, std::size_t size, ConsoleTextSink& sink) {
  if (encodingInUse() == TextEncoding::Cp437) return sink.cp437(bytes, size);
  outputDecoder().feed(bytes, size, sink);
}

// Whether a write may hold (part of) a rendition sequence: most writes have no escape
// byte, and go to the decoder as before, without the filter.
inline bool mayHoldRendition(const char* data, std::size_t size) {
  return renditionFilter().holding() || containsEscape(data, size);
}

class DecodingRenditionSink final : public RenditionSink {
 public:
  explicit DecodingRenditionSink(ConsoleTextSink& sink) : sink_(sink) {}
  void text(const char* bytes, std::size_t size) override { writeText(bytes, size, sink_); }
  void rendition(std::string_view sequence) override {
    outputDecoder().settle(sink_);
    sink_.rendition(sequence);
  }

 private:
  ConsoleTextSink& sink_;
};

// Counts the cells of text as CellCountingSink does, rendition sequences taking none.
class CellCountingRenditionSink final : public RenditionSink {
 public:
  void text(const char* bytes, std::size_t size) override {
    if (encodingInUse() == TextEncoding::Cp437) return counter.cp437(bytes, size);
    decoder.feed(bytes, size, counter);
  }
  void rendition(std::string_view) override {}
  // The cells of everything given, the run the decoder still held included.
  int cells() {
    decoder.settle(counter);
    return counter.cells;
  }

 private:
  OutputTextDecoder decoder;
  CellCountingSink counter;
};

int& trackingRequests() {
  static int requests = 0;
  return requests;
}

int& outputHolds() {
  static int holds = 0;
  return holds;
}

bool& cursorHidden() {
  static bool hidden = false;
  return hidden;
}

// The colours last set, text and background; -1 for the terminal's own.
std::int16_t coloursSet[2] = {-1, -1};

// The buffer of std::cout and of the library's own output stream: unbuffered here, so
// that every insertion reaches the device (and its cursor model) before the next
// statement runs. The device decides when bytes reach the file descriptor. The library is
// single-threaded: std::cout used from any other thread writes to stdout, whose lock
// keeps each insertion whole, as in a program without the library.
class DeviceStreamBuf : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    char c = traits_type::to_char_type(ch);
    writeToConsole(&c, 1);
    return ch;
  }
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    // Nothing to decode (an empty string inserted): the decoder would give the device
    // nothing. A CP437 write goes on as it is, even empty.
    if (size == 0 && encodingInUse() != TextEncoding::Cp437) return 0;
    writeToConsole(data, static_cast<std::size_t>(size));
    return size;
  }
  int sync() override {
    if (!onLibraryThread()) return std::fflush(stdout) == 0 ? 0 : -1;
    if (outputHeldByDecoder()) consoleSettleOutput();
    // Only a device that exists has anything to flush; std::cout is flushed once more
    // at exit, and that must not create a device.
    if (currentDevice) currentDevice->streamFlushed();
    return 0;
  }

 private:
  static void writeToConsole(const char* data, std::size_t size) {
    if (onLibraryThread()) return consoleWrite(data, size);
    std::fwrite(data, 1, size, stdout);
  }
};

// The library's own output stream, made with the first device; never destroyed, as the
// buffer it writes through. A plain pointer, so that consoleOut is a test and a load.
std::ostream* theLibraryStream = nullptr;

void makeLibraryStream() {
  theLibraryStream = new std::ostream(consoleStreamBuffer());
  imbueLongDoubleFormat(*theLibraryStream);
}

// Output still held for the device goes out before a fork, so that parent and child do
// not both send it later; the library's thread only, since the library is not locked.
void flushBeforeFork() {
  if (!currentDevice || !onLibraryThread()) return;
  consoleSettleOutput();
  currentDevice->flush();
}

void routeStandardOutput() {
  markLibraryThread();
  static bool routed = false;
  if (routed) return;
  routed = true;
  makeLibraryStream();
  std::cout.flush();
  std::cout.rdbuf(consoleStreamBuffer());
  setLibraryCoutBuffer(consoleStreamBuffer());
  imbueLongDoubleFormat(std::cout);
  pthread_atfork(flushBeforeFork, nullptr, nullptr);
}

// What routes stdin through the console (set by the standard input reader above this
// floor), run when the first device is made.
void (*standardInputRouting)() = nullptr;

// Creates the system's device on first use. Both ways a device comes into the slot route
// std::cout to it, and the routing is never undone: once there is a device, every call of
// the platform takes it as it is.
ConsoleDevice& createDevice() {
  currentDevice = createSystemConsoleDevice().release();
  routeStandardOutput();
  if (standardInputRouting) standardInputRouting();
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(settleOutputAtExit);
  }
  return *currentDevice;
}

// The device in use, for the platform calls here: a test of a pointer, inlined into each
// of them, where the public consoleDevice stays a call of its own.
inline ConsoleDevice& device() { return currentDevice ? *currentDevice : createDevice(); }

// Where text goes: the graphics screen while graphics mode is on, else the device.
inline ConsoleScreen& textScreen() {
  if (ConsoleOverlay* overlay = overlaySlot()) return *overlay;
  return device();
}

// What the program wrote around the library: looked at before each operation, except
// while the output is held, when no code of the program's runs on the library's thread
// (the line editor holds it for a whole entry).
inline void takeProgramOutput() {
  if (outputHolds() == 0) device().takeProgramOutput();
}

// What consoleWrite holds is placed before any other platform operation, and what the
// program wrote around the library before that.
inline void settleOutput() {
  if (outputHeldByDecoder()) consoleSettleOutput();
  takeProgramOutput();
}

ConsoleTextSink::~ConsoleTextSink() {
  if (charactersUnsent_) device().write("", 0);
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
  device().write(bytes, size);
  charactersUnsent_ = false;
}

void ConsoleTextSink::character(char32_t codePoint, std::string_view utf8, int cells) {
  if (ConsoleOverlay* overlay = overlaySlot()) return overlay->writeCharacter(codePoint, utf8, cells);
  device().writeCharacter(codePoint, utf8, cells);
  charactersUnsent_ = true;
}

void ConsoleTextSink::rendition(std::string_view sequence) {
  if (overlaySlot()) return;
  terminalNoteColoursChanged();
  device().writeRendition(sequence);
  charactersUnsent_ = true;
}

void consoleWrite(const char* data, std::size_t size) {
  // Text that goes on a run the decoder holds is no new operation: the program's output
  // was taken when the run began.
  const bool held = outputHeldByDecoder();
  if (!held) takeProgramOutput();
  ConsoleTextSink sink;
  // The usual write, ASCII without an escape byte and nothing held, is one span in
  // either encoding, looked at once.
  if (__builtin_expect(!held && size > 0 && plainAscii(data, size), 1))
    return outputDecoder().feedAscii(data, size, sink);
  if (!mayHoldRendition(data, size)) return writeText(data, size, sink);
  DecodingRenditionSink split(sink);
  renditionFilter().feed(data, size, split);
}

void consoleSettleOutput() {
  if (!outputHeldByDecoder()) return;
  ConsoleTextSink sink;
  DecodingRenditionSink split(sink);
  renditionFilter().settle(split);
  outputDecoder().settle(sink);
}

std::int16_t consoleTextCells(const char* text) {
  std::size_t size = std::strlen(text);
  if (encodingInUse() == TextEncoding::Cp437 && !containsEscape(text, size))
    return static_cast<std::int16_t>(size);
  RenditionFilter filter;
  CellCountingRenditionSink counting;
  filter.feed(text, size, counting);
  filter.settle(counting);
  return static_cast<std::int16_t>(counting.cells());
}

std::ptrdiff_t consoleReadStandardInput(char* data, std::size_t size) {
  settleOutput();
  return device().readStandardInput(data, size);
}

namespace {

// The CP437 bytes that show a character on a screen of CP437 cells: its CP437 byte, or
// '?', and a blank after it when it is wide; nothing when it takes no cell.
std::string cp437CellsFor(char32_t codePoint, int cells) {
  if (cells <= 0) return std::string();
  int byte = unicodeToCp437(codePoint);
  std::string shown(1, byte < 0 ? '?' : static_cast<char>(byte));
  if (cells == 2) shown += ' ';
  return shown;
}

}  // namespace

void ConsoleScreen::writeCharacter(char32_t codePoint, std::string_view, int cells) {
  std::string shown = cp437CellsFor(codePoint, cells);
  write(shown.data(), shown.size());
}

void setTextEncoding(TextEncoding encoding) {
  settleOutput();
  encodingInUse() = encoding;
}

TextEncoding textEncoding() { return encodingInUse(); }

ConsoleDevice& consoleDevice() { return device(); }

std::unique_ptr<ConsoleDevice> installConsoleDevice(std::unique_ptr<ConsoleDevice> device) {
  // What is held belongs to the device it was written to.
  if (currentDevice) settleOutput();
  std::unique_ptr<ConsoleDevice> previous(currentDevice);
  currentDevice = device.release();
  trackingRequests() = 0;
  outputHolds() = 0;
  // A new device starts in its own colours, its cursor shown.
  coloursSet[0] = coloursSet[1] = -1;
  cursorHidden() = false;
  routeStandardOutput();
  return previous;
}

void setConsoleOverlay(ConsoleOverlay* overlay) {
  consoleSettleOutput();
  bool ended = overlaySlot() != nullptr && overlay == nullptr;
  overlaySlot() = overlay;
  // The terminal may have been written to meanwhile (a window closed on it, a message).
  if (ended && currentDevice) currentDevice->screenMayHaveChanged();
}
ConsoleOverlay* consoleOverlay() { return overlaySlot(); }

std::ostream& consoleOut() {
  device();
  return *theLibraryStream;
}

ConsoleOutputHold::ConsoleOutputHold() {
  if (++outputHolds() == 1) device().setOutputHeld(true);
}

ConsoleOutputHold::~ConsoleOutputHold() {
  // A device installed meanwhile starts with no hold: the count began again from 0. What
  // consoleWrite still holds goes out with the rest.
  if (outputHolds() > 0 && --outputHolds() == 0) {
    settleOutput();
    device().setOutputHeld(false);
  }
}

void consoleMoveCursor(std::int16_t column, std::int16_t row) {
  settleOutput();
  textScreen().moveCursor(column, row);
}

std::int16_t consoleColumn() {
  settleOutput();
  return static_cast<std::int16_t>(textScreen().column());
}

std::int16_t consoleRow() {
  settleOutput();
  return static_cast<std::int16_t>(textScreen().row());
}

std::int64_t consoleLineCount() {
  settleOutput();
  return textScreen().lineCount();
}

void consoleClearLineEnd() {
  settleOutput();
  textScreen().clearLineEnd();
}

void consoleClearScreen() {
  settleOutput();
  textScreen().clearScreen();
}

std::int16_t consoleKeyWaiting() {
  settleOutput();
  if (ConsoleOverlay* overlay = overlaySlot(); overlay && overlay->keyWaiting()) return 1;
  return device().keyWaiting() ? 1 : 0;
}

std::int16_t consoleGetKey() {
  settleOutput();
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
  // How many fit on the row depends on where the cursor is once the output is placed.
  settleOutput();
  return device().takePrintableKeys(into, most);
}

void consoleWaitForInput(std::int32_t timeoutMs) {
  settleOutput();
  ConsoleDevice& current = device();
  current.flush();
  ConsoleOverlay* overlay = overlaySlot();
  if (overlay && overlay->keyWaiting()) return;
  current.waitForInput(timeoutMs, overlay ? overlay->eventDescriptor() : -1);
}

bool consoleKeysAreTypedAhead() { return device().keysAreTypedAhead(); }

void speakerOn(std::int16_t hertz) {
  settleOutput();
  device().speakerOn(hertz);
}
void speakerOff() { device().speakerOff(); }

void sleepMs(std::int32_t milliseconds) {
  settleOutput();
  ConsoleDevice& current = device();
  current.flush();
  current.sleepMs(milliseconds);
}

std::int64_t consoleNowMs() { return device().nowMs(); }

void consoleSetColours(std::int16_t text, std::int16_t background) {
  settleOutput();
  coloursSet[0] = text < 0 ? -1 : static_cast<std::int16_t>(text & 15);
  coloursSet[1] = background < 0 ? -1 : static_cast<std::int16_t>(background & 15);
  terminalNoteColoursChanged();
  device().setColours(coloursSet[0], coloursSet[1]);
}

std::int16_t consoleTextColour() { return coloursSet[0]; }
std::int16_t consoleBackgroundColour() { return coloursSet[1]; }

std::int16_t consoleScreenColumns() {
  settleOutput();
  return static_cast<std::int16_t>(textScreen().screenColumns());
}

std::int16_t consoleScreenRows() {
  settleOutput();
  return static_cast<std::int16_t>(textScreen().screenRows());
}

void consoleSetCursorVisible(bool visible) {
  settleOutput();
  cursorHidden() = !visible;
  device().setCursorVisible(visible);
}

namespace {

// The code of the end under way: set when a device is asked to end the process, before
// the exit handlers run. -1 while none is.
int endingCode = -1;

}  // namespace

bool consoleEndUnderWay() { return endingCode >= 0; }

void consoleNoteEnding(int code) {
  if (endingCode < 0) endingCode = code & 0xFF;
}

void consoleEndAgain() {
  // Inside the exit handlers of the first end: the rest of them still runs, so the
  // process ends here only after the terminal is put back.
  if (currentDevice) currentDevice->flush();
  std::fflush(nullptr);
  terminalRestore();
  std::_Exit(endingCode & 0xFF);
}

void exitProcess(std::int16_t code) {
  if (consoleEndUnderWay()) consoleEndAgain();
  settleOutput();
  std::cout.flush();
  // The cursor the program hid comes back with the prompt of whatever runs next.
  if (cursorHidden()) consoleSetCursorVisible(true);
  device().exitProcess(code);
  std::_Exit(code & 0xFF);  // devices never return from exitProcess; this only satisfies noreturn
}

void consoleSetStandardInputRouting(void (*route)()) {
  standardInputRouting = route;
  // A device made before (a static object of the program's used the console) gets it now.
  if (currentDevice && route) route();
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
