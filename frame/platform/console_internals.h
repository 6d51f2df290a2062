// The console platform's operations that only the library itself calls, beside the public
// ones of <brivel/frame/platform/console_platform.h>: the line count the line editor
// follows, the typed-ahead keys it takes as a run, the wait for input under every poll loop, the clock, the exit code at the end of
// the input, the mouse driver's registers and the terminal's mouse reporting.
#pragma once

#include <cstdint>

#include <brivel/frame/platform/console_platform.h>

namespace brivel {

// Every new row the cursor moved to since the start, scrolled or not: a wrap on the bottom
// row leaves consoleRow unchanged but still counts here.
std::int64_t consoleLineCount();

// Blocks until a key byte is waiting, a mouse report changed the mouse state, or
// timeoutMs milliseconds have passed (a negative timeout waits without limit). Poll loops
// call it between two polls so that waiting costs no CPU. Returns at once when input is
// already there.
void consoleWaitForInput(std::int32_t timeoutMs);
// False on devices whose input is a script rather than keys typed ahead (the stream
// device): discarding waiting keys must then discard nothing.
bool consoleKeysAreTypedAhead();

// Takes keys that were typed ahead, without waiting for any: the printable ASCII ones
// (32..126) from the next key on, at most `most` of them, and only as many as echoing them
// moves the cursor along its row without reaching the last column. Returns how many it
// stored in `into`, which may be none at all (a device that reads key by key, graphics
// mode): the keys are then read one at a time as usual. The line editor takes a typed
// line in one piece this way.
std::size_t consoleTakePrintableKeys(char* into, std::size_t most);

// Milliseconds on the platform's clock (monotonic; virtual on the scripted device).
std::int64_t consoleNowMs();

// Standard input is read through the console from the library's first use on, not only
// after startProgram: the reader of input/ registers its routing here, and the platform
// runs it when it makes its first device.
void consoleSetStandardInputRouting(void (*route)());

// When the input ends (the end of a piped script, or the terminal went away), a key read
// cannot be answered: the process then ends through exitProcess with this code, 0 unless
// set. The finish pause sets its own exit code here, so that a script ending during the
// pause ends the program as a key would have.
void consoleSetEndOfInputExitCode(int code);
int consoleEndOfInputExitCode();

// The first end of the process is the one that counts: once exitProcess has begun to end
// it, a finish or quit called again on the way out (an atexit handler, a static
// destructor) ends it at once with the first code, the terminal put back.
bool consoleEndUnderWay();
[[noreturn]] void consoleEndAgain();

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
