// Console helpers: clearing in either display mode, the text cursor, tones, a delay that
// tolerates zero and negative times, and "Press any key to continue . . .".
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

}  // namespace brivel
