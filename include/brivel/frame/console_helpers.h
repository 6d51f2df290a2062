// Console helpers: clearing in either display mode, the text cursor, tones, a delay that
// tolerates zero and negative times, "Press any key to continue . . .", the screen's size,
// the cursor's visibility and a millisecond clock. Text colours:
// <brivel/frame/platform/text_colours.h>.
#pragma once

#include <cstdint>

namespace brivel {

// Clears the screen, in text or graphics mode.
void clearScreen();
// Moves the cursor to a column (1-based) of its current row.
void setColumn(std::int16_t column);
// Moves the cursor to a row (1-based), keeping its column.
void setRow(std::int16_t row);
// Moves the cursor to a column and row (1-based).
void setPosition(std::int16_t column, std::int16_t row);
// The cursor column, 1-based.
std::int16_t getColumn();
// The cursor row, 1-based.
std::int16_t getRow();
// Starts a continuous tone of the given frequency; 0 or less means silence. Frequencies
// above 32767 Hz, all beyond hearing, sound as 32767 Hz.
void tone(std::int32_t hertz);
// Stops the tone.
void silence();
// Waits the given milliseconds, a 32-bit count honoured in full (delayMs(35000) waits
// 35 s); zero and negative times wait nothing.
void delayMs(std::int32_t milliseconds);
// Shows "Press any key to continue . . ." and waits for a key.
void pressAnyKey();

// The columns of a row and the rows of the screen: the terminal's own size, read again
// when it is resized, but a row never narrower than 80 columns (a narrower terminal shows
// each row over several of its own); 80 by 25 on a pipe or a file; the session's size in
// the test kit.
std::int16_t screenColumns();
std::int16_t screenRows();
// Hides the text cursor, where the terminal can (nothing is sent on a pipe or a terminal
// without escape sequences); the end of the program shows it again, on every way out.
void hideCursor();
// Shows the text cursor again.
void showCursor();
// Milliseconds on a monotonic clock from an arbitrary start, for timing what the user
// does (a reaction time is the difference of two readings). In the test kit it is the
// session's virtual clock: sleeps and scripted key times move it, where std::chrono
// would measure the test's own instant run.
std::int64_t elapsedMs();

}  // namespace brivel
