// The console platform: everything the library needs of the text console, the keyboard,
// the mouse, the speaker, the clock and the process.
//
// Every operation delegates to the current console device (see console_device.h). The
// device is chosen on first use: the terminal device when stdin and stdout are terminals,
// the stream device otherwise. Tests install the scripted device instead.
//
// Columns and rows are 1-based. Screen characters are code page 437 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace brivel {

// The output stream of the library, through the current device, so that the cursor model
// follows every byte written. std::cout writes through the same device once any platform
// call was made (from the thread that made it); this stream stays the library's when the
// program gives std::cout a buffer of its own (sync_with_stdio(false)).
std::ostream& consoleOut();

// While a hold lives, a terminal collects what is written, the cursor moves and the
// clearing, and sends them in one piece before the next key read that may block, any wait
// or sleep, the exit, or when the last hold ends. The line editor holds its output for
// the whole entry, so the echo and moves of one key go out in one write. Holds nest.
class ConsoleOutputHold {
 public:
  // Holds the output, unless an outer hold already does.
  ConsoleOutputHold();
  // Ends the hold; the last one to end sends what was held.
  ~ConsoleOutputHold();
  ConsoleOutputHold(const ConsoleOutputHold&) = delete;
  ConsoleOutputHold& operator=(const ConsoleOutputHold&) = delete;
};

// Moves the cursor to a column and row (1-based).
void consoleMoveCursor(std::int16_t column, std::int16_t row);
// The cursor column, 1-based.
std::int16_t consoleColumn();
// The cursor row, 1-based.
std::int16_t consoleRow();
// The cells a text takes when written now: one for each byte shown as a code page 437
// character, one or two for each UTF-8 character (<brivel/frame/platform/text_encoding.h>).
std::int16_t consoleTextCells(const char* text);
// Clears from the cursor to the end of its row.
void consoleClearLineEnd();
// Clears the text screen.
void consoleClearScreen();
// The columns of a row and the rows of the text screen (the graphics screen's text
// rows in graphics mode). A terminal's own size, but a row never narrower than 80
// columns; 80 by 25 on a pipe.
std::int16_t consoleScreenColumns();
std::int16_t consoleScreenRows();
// The colours of the text written from now on, PC colours 0 to 15
// (<brivel/frame/platform/text_colours.h>); -1 for the terminal's own text or background
// colour. Only a terminal that can take escape sequences shows them.
// Values above 15 are taken modulo 16, as the PC's attribute byte holds them; negative
// ones as -1.
void consoleSetColours(std::int16_t text, std::int16_t background);
// The colours last set (-1: the terminal's own).
std::int16_t consoleTextColour();
std::int16_t consoleBackgroundColour();
// Shows or hides the text cursor, where the terminal can; the end of the process shows it.
void consoleSetCursorVisible(bool visible);

// Nonzero when a key byte is waiting; never waits, consumes nothing.
std::int16_t consoleKeyWaiting();
// The next key byte (0..255), waiting if none. An extended key is 0, then its scan code.
std::int16_t consoleGetKey();

// Starts a continuous square wave of the given frequency.
void speakerOn(std::int16_t hertz);
// Stops the square wave.
void speakerOff();
// Waits the given milliseconds on the platform clock.
void sleepMs(std::int32_t milliseconds);

// Flushes the streams, restores the terminal and ends the process with the low 8 bits of
// the code as exit status.
[[noreturn]] void exitProcess(std::int16_t code);

}  // namespace brivel
