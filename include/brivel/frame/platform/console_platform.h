// The console platform: everything the library needs of the text console, the keyboard,
// the mouse, the speaker, the clock and the process.
//
// Every operation delegates to the current console device (see console_device.h). The
// device is chosen on first use: the terminal device when stdin and stdout are terminals,
// the stream device otherwise. Tests install the scripted device instead.
//
// Columns and rows are 1-based. Screen characters are code page 437 bytes.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace brivel {

// The standard output stream of the library: std::cout, routed through the current device
// so that the cursor model follows every byte written. Calling it makes sure the routing
// is in place; writing to std::cout directly works too once any platform call was made.
std::ostream& consoleOut();

// Moves the cursor to a column and row (1-based).
void consoleMoveCursor(std::int16_t column, std::int16_t row);
// The cursor column, 1-based.
std::int16_t consoleColumn();
// The cursor row, 1-based.
std::int16_t consoleRow();
// Every new row the cursor moved to since the start, scrolled or not: a wrap on the bottom
// row leaves consoleRow unchanged but still counts here.
std::int64_t consoleLineCount();
// Clears from the cursor to the end of its row.
void consoleClearLineEnd();
// Clears the text screen.
void consoleClearScreen();

// Nonzero when a key byte is waiting; never waits, consumes nothing.
std::int16_t consoleKeyWaiting();
// The next key byte (0..255), waiting if none. An extended key is 0, then its scan code.
std::int16_t consoleGetKey();
// Blocks until a key byte is waiting, a mouse report changed the mouse state, or
// timeoutMs milliseconds have passed (a negative timeout waits without limit). Poll loops
// call it between two polls so that waiting costs no CPU. Returns at once when input is
// already there.
void consoleWaitForInput(std::int32_t timeoutMs);
// False on devices whose input is a script rather than keys typed ahead (the stream
// device): discarding waiting keys must then discard nothing.
bool consoleKeysAreTypedAhead();

// Starts a continuous square wave of the given frequency.
void speakerOn(std::int16_t hertz);
// Stops the square wave.
void speakerOff();
// Waits the given milliseconds on the platform clock.
void sleepMs(std::int32_t milliseconds);
// Milliseconds on the platform's clock (monotonic; virtual on the scripted device).
std::int64_t consoleNowMs();

// Flushes the streams, restores the terminal and ends the process with the low 8 bits of
// the code as exit status.
[[noreturn]] void exitProcess(std::int16_t code);

// When the input ends (the end of a piped script, or the terminal went away), a key read
// cannot be answered: the process then ends through exitProcess with this code, 0 unless
// set. The finish pause sets its own exit code here, so that a script ending during the
// pause ends the program as a key would have.
void consoleSetEndOfInputExitCode(int code);
int consoleEndOfInputExitCode();

// The platform's mouse driver, called the way the PC mouse driver is: registers in, one
// call, registers out. Functions 0 (reset), 1 (show), 2 (hide), 3 (status), 4 (move),
// 11 (motion counters) and 26 (sensitivity); any other function leaves the registers as
// they are.
struct MouseRegisters {
  // AX: the function number in, the main result out.
  std::uint16_t ax = 0;
  // BX: buttons, counts or a first argument.
  std::uint16_t bx = 0;
  // CX: an x coordinate or a second argument.
  std::uint16_t cx = 0;
  // DX: a y coordinate or a third argument.
  std::uint16_t dx = 0;
};
// One call of the platform's mouse driver; the registers hold its answer afterwards.
void consoleMouseInterrupt(MouseRegisters& registers);

// Mouse reporting by the terminal is switched on while at least one tracking request is
// held (a wait that takes mouse events holds one) or the mouse cursor is shown. A program
// that never uses the mouse keeps the terminal's own text selection.
void consoleBeginMouseTracking();
void consoleEndMouseTracking();

}  // namespace brivel
